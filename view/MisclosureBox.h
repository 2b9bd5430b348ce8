#pragma once
// The "Room Error" box of a closing room: the misclosure with the question whether it is
// acceptable, answered Yes, No or (from the adjust menu only) "Continue As Displayed".

#include <QDialog>
#include <QPoint>
#include <string>

#include "ui/BaseDialog.h"
#include "view/ModalDialogs.h"

class QLabel;
class QPushButton;

class CCustomMessageBox : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the box, as its callers and tests know them.
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;
  static constexpr int IDC_MESSAGE = 1013;
  static constexpr int IDC_CONTINUE_AS_DISPLAYED = 1060;

  explicit CCustomMessageBox(QWidget* parent = nullptr);

  // Fills the controls, places the box and runs it; 1 after Yes, 2 after No or "Continue As
  // Displayed".
  int DoModal();
  // The message text into the box (toWindow) or back from it.
  void DoDataExchange(bool toWindow);
  // Places the box (beside the room as the placement says, else one unit right of and below the
  // origin), clears the continue result and enables "Continue As Displayed" unless the caller
  // disabled it.
  void OnInitDialog();
  void OnContinueAsDisplayed();

  std::string m_strMessage;
  int m_nContinueResult = 0;
  int m_nContinueDisabled = 0;
  // The top-left corner of the left pane in screen coordinates.
  QPoint m_origin;
  // Where the box opens in the program: beside the room, clear of the left pane's mode and
  // prompt. Without a subject or an area the origin places it.
  BoxPlacement m_placement;

  QPushButton* YesButton() const { return m_pYes; }
  QPushButton* NoButton() const { return m_pNo; }
  QPushButton* ContinueButton() const { return m_pContinue; }
  QLabel* MessageLabel() const { return m_pMessage; }

 private:
  QLabel* m_pMessage = nullptr;
  QPushButton* m_pYes = nullptr;
  QPushButton* m_pNo = nullptr;
  QPushButton* m_pContinue = nullptr;
};

// Runs the box for the entry (its text, the continue button's state and where it opens) and
// writes the continue result back; returns the button that ended it. The placement, when it
// names a subject or an area, decides where the box opens.
int RunRoomErrorBox(RoomErrorEntry& entry, QWidget* parent, const BoxPlacement& placement = {});

// The size a box takes on the screen with its window frame, for placing it before it shows.
QSize FramedSize(QDialog& box);
