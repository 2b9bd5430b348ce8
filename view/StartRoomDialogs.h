#pragma once
// The modal boxes of starting a room: "Coordinate" (the point a room starts at, with two
// offsets) and "Room Properties" (the name, covering, floor and heights of a new room). Room
// capture opens them through view/ModalDialogs.h; a shell may put its own in their place.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>

#include "view/ModalDialogs.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;

// "Coordinate" (dialog 133): X 1001, Y 1002 and the two "+" offsets 1006 and 1007.
class CControlPoint : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_X = 1001;
  static constexpr int IDC_Y = 1002;
  static constexpr int IDC_X_OFFSET = 1006;
  static constexpr int IDC_Y_OFFSET = 1007;
  static constexpr int IDC_MEASURE = 1060;

  explicit CControlPoint(QWidget* parent = nullptr);

  // Shows the members, runs the box, reads the members back after OK; true after OK.
  bool DoModal();
  // The members into the fields (toWindow) or back. X and Y show three decimals; a field whose
  // text was not changed gives back the full value it was shown with.
  void DoDataExchange(bool toWindow);

  double m_dX = 0.0;
  double m_dY = 0.0;
  double m_dXOffset = 0.0;
  double m_dYOffset = 0.0;
  // Fills X and Y from the total station; unset: "&Measure" does nothing.
  std::function<bool(double& x, double& y)> m_measure;

  QLineEdit* Field(int id) const;
  // "&Measure": X and Y from the total station; true when a point was measured.
  bool OnMeasure();

  // OK: every field must hold a number (within kMaxTypedCoordinate); one that does not is
  // refused and the box stays open.
  void accept() override;

 protected:
  // The key M measures as the button does, also while a field has the focus; when nothing was
  // measured it is typed as usual.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool IsMeasureKey(const QKeyEvent& event);

  QLineEdit* m_pX = nullptr;
  QLineEdit* m_pY = nullptr;
  QLineEdit* m_pXOffset = nullptr;
  QLineEdit* m_pYOffset = nullptr;
};

// "Room Properties" (dialog 214): Room Name 1037, Floor Cover 1044, On Floor 1043 (hidden: room
// capture fills it), Floor Level 1039, SCH 1040, FCH 1041, Room Notes 1088 (hidden) and
// "E&xclude Room Area from Statistics" 1135.
class CRoomProperties1Dlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_ROOM_NAME = 1037;
  static constexpr int IDC_FLOOR_COVER = 1044;
  static constexpr int IDC_ON_FLOOR = 1043;
  static constexpr int IDC_FLOOR_LEVEL = 1039;
  static constexpr int IDC_SCH = 1040;
  static constexpr int IDC_FCH = 1041;
  static constexpr int IDC_ROOM_NOTES = 1088;
  static constexpr int IDC_EXCLUDE = 1135;

  explicit CRoomProperties1Dlg(QWidget* parent = nullptr);

  bool DoModal();
  void DoDataExchange(bool toWindow);
  // The lines of a list file (line ends removed, empty lines kept); none when it cannot be read.
  static QStringList ReadListFile(const QString& path);

  RoomPropertiesEntry m_values;

  QComboBox* RoomNameBox() const { return m_pRoomName; }
  QComboBox* FloorCoverBox() const { return m_pFloorCover; }

 private:
  QComboBox* m_pRoomName = nullptr;
  QComboBox* m_pFloorCover = nullptr;
  QLineEdit* m_pFloor = nullptr;
  QLineEdit* m_pFloorLevel = nullptr;
  QLineEdit* m_pSch = nullptr;
  QLineEdit* m_pFch = nullptr;
  QLineEdit* m_pNotes = nullptr;
  QCheckBox* m_pExclude = nullptr;
};
