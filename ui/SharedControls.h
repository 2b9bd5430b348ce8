#pragma once
// Small controls and boxes that several dialogs share: a check box that enables the controls
// depending on it, an owner-drawn list whose rows light up when a point's error passes a
// threshold, the centred "Please wait.." box, the start-up splash, and the recolouring that lets
// a picture's background blend with its dialog.

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/PrecisionPoint.h"

class QLabel;

// A check box whose state enables or disables a list of controls of its dialog (by id).
class CEAdvButton : public QCheckBox {
  Q_OBJECT

 public:
  explicit CEAdvButton(const QString& text = {}, QWidget* parent = nullptr);

  void AddLinkedControl(int id);
  // Enables or disables every linked control found in the button's dialog.
  void EnableLinkedControls(bool enable);
  // Stores the state, enables the linked controls for a state other than 0 (disables them for
  // 0) and sets the check mark.
  void SetCheck(int state);
  // The stored state: what the owner reads after the dialog has closed.
  int GetCheck() const { return m_nCheck; }
  const std::vector<int>& LinkedControls() const { return m_linked; }

 private:
  QWidget* Dialog() const;

  std::vector<int> m_linked;
  int m_nCheck = 0;
};

// An owner-drawn list: one centred line per row; a selected row in the highlight colour; with a
// threshold set, a row from index 3 on whose point (row 3 + i belongs to point i) has |x| or |y|
// above the threshold is drawn highlighted on the hot-track colour.
class CCustomListCtrl : public QListWidget {
  Q_OBJECT

 public:
  static constexpr double kNoThreshold = -99999.0;
  static constexpr int kFirstPointRow = 3;
  // The system's hot-track colour, behind highlighted rows.
  static QColor HotTrackColour() { return QColor(0, 102, 204); }

  explicit CCustomListCtrl(QWidget* parent = nullptr);

  // Appends a row with its display text.
  void AddString(const QString& text);
  // Empties the rows, their texts and the points.
  void ResetContent();
  // The text drawn for the row: its display text when the list keeps texts, else the item's own.
  QString RowText(int row) const;
  // Whether an unselected row is drawn highlighted.
  bool IsRowHighlighted(int row) const;

  void SetThreshold(double threshold);
  double Threshold() const { return m_dThreshold; }

  QStringList m_strings;  // display texts of the rows
  double m_dThreshold = kNoThreshold;
  CPrecisionPointArray m_points;  // row 3 + i belongs to point i
};

// The centred message box ("Please wait..") shown while a long task runs; modeless.
class CMessage : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 253;
  explicit CMessage(const QString& text = "Please wait..", QWidget* owner = nullptr);

  void SetText(const QString& text);
  QString Text() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* m_pText = nullptr;
};

// The start-up splash: the program's name, its version and the build date beside a picture.
class CLoading : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 161;
  enum { kVersionText = 1016, kBuildDateText = 1034, kPicture = 1375 };

  explicit CLoading(QWidget* parent = nullptr);

  // The picture as shown (its background recoloured to the dialog's).
  const QImage& Picture() const { return m_bitmap; }

  QImage m_bitmap;
  QString m_strVersion;  // "6.0" once the splash is set up
};

// Sets every pixel that has exactly the colour of the top-left pixel to the colour.
void ReplaceBitmapBackground(QImage& bitmap, const QColor& colour);
