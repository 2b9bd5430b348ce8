#pragma once
// The small windows of wall capture: the length box `CAddRoom` ("Enter Length" and the
// calculate-angle lengths), the bearing box `CSetBearingDlg` of the 'B' key, applied live while it
// is typed, and the one-line notice `CStartroom` ("STARTING ROOM", "AUTO BACKUP"). The view opens
// the modal ones through view/ModalDialogs.h, so tests script them. The shell makes those and
// hands the length box and the calculator the field the laser meter fills (ui/LengthField.h).

#include <QColor>
#include <QPoint>
#include <functional>
#include <string>

#include "ui/BaseDialog.h"
#include "ui/LengthField.h"

class CKOVView;
class QLabel;
class QLineEdit;
class QPushButton;

// A feet-and-inches entry as typed with points for the marks ("5.6.1.2" is 5'6-1/2): the text
// with the marks put in. False with the message to show when the text cannot be read.
bool FeetInchesEntryText(const std::string& typed, std::string& marked, std::string& error);

// "Enter Wall Dimension" (dialog 134): static 1044, edit 1021, OK 1, Cancel 2.
class CAddRoom : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 134;
  static constexpr int IDC_PROMPT = 1044;
  static constexpr int IDC_VALUE = 1021;

  // caretAtEnd 1: a start value is written as a whole number and the caret goes to the end.
  // measure 1: the laser meter may fill the field (focusing it selects its text).
  // makeField: the field of the length (the shell's listens to the meter).
  CAddRoom(const std::string& caption, const std::string& prompt, int caretAtEnd, int measure,
           QWidget* parent = nullptr, const LengthFieldMaker& makeField = MakePlainLengthField);

  // Fills the field, runs the box where asked (screen position of its top-left corner), and
  // reads the value back after OK; true after OK.
  bool DoModal(const QPoint& at);
  // The field's text taken as the value, in the user's units (what leaving the field does).
  // A text that is no length, or a length beyond kMaxTypedLength, is refused with its message:
  // the field shows "0" again, the value keeps what it had, and the answer is false.
  bool ReadValue();

  QLineEdit* ValueEdit() const { return m_pEdit; }

  std::string m_strCaption;
  std::string m_strPrompt;
  int m_nCaretAtEnd = 0;
  int m_nCaretPlaced = 0;
  int m_nMeasure = 0;
  int m_nFirstPaint = 1;
  double m_dValue = 0.0;
  std::string m_strStartText = "MONKEY";
  std::string m_strEditText;

  // OK: the field is read as leaving it would, then the box closes; a refused text keeps it open.
  void accept() override;

 private:
  // The field opens and takes the focus with its text selected, unless the box was opened by a
  // digit key (the caret then goes on after it).
  bool SelectsTextOnFocus() const;

  QLabel* m_pPrompt = nullptr;
  QLineEdit* m_pEdit = nullptr;
};

// The bearing box of the 'B' key (dialog 230): edit 1021 (dd.mmss), "Mirror Last Wall" 1062,
// "Mirror Horizontally" 1060, "Mirror Vertically" 1061, OK, Cancel. Every change is applied at
// once through `live`.
class CSetBearingDlg : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 230;
  static constexpr int IDC_BEARING = 1021;
  static constexpr int IDC_MIRROR_LAST_WALL = 1062;
  static constexpr int IDC_MIRROR_HORIZONTALLY = 1060;
  static constexpr int IDC_MIRROR_VERTICALLY = 1061;

  using Live = std::function<void(double dms)>;
  // The bearings (degrees) of the last two sides of the room being captured; false when it has
  // fewer than three vertices.
  using LastWalls = std::function<bool(double& first, double& second)>;

  CSetBearingDlg(Live live, LastWalls lastWalls, QWidget* parent = nullptr);

  bool DoModal(const QPoint& at);

  void OnBearingEdited();
  void OnMirrorLastWall();
  void OnMirrorHorizontally();
  void OnMirrorVertically();
  // The bearing mirrored: the bearing 2b - a as dd.mmss in [0, 360).
  static double Mirror(double a, double b);

  QLineEdit* BearingEdit() const { return m_pEdit; }

  std::string m_strBearing = "0.0";

 private:
  void ShowAndApply(double dms);

  Live m_live;
  LastWalls m_lastWalls;
  QLineEdit* m_pEdit = nullptr;
};

// The one-line notice (dialog 193, no caption, edit 1236): shown for a moment without holding up
// the program, then gone by itself.
class CStartroom : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 193;
  static constexpr int IDC_TEXT = 1236;

  explicit CStartroom(QWidget* parent = nullptr);

  // Shows the text with its top-left corner at `at` (half the view's right and bottom) in the
  // view's colours, and closes and deletes itself after `milliseconds`.
  static CStartroom* ShowNotice(const std::string& text, const QPoint& at, QColor textColour, QColor background,
                                int milliseconds = 1000);

  QLineEdit* TextEdit() const { return m_pEdit; }
  std::string m_strText;

 private:
  QLineEdit* m_pEdit = nullptr;
};

// The calculator pane (dialog 228): display 1032, operand 1248, "+" 1063, "-" 1064, "1/2" 1060,
// "CE" 1065, "< Use Value" 1247, "x" 1062. Its result goes to the capture as if it had been
// measured; closing it tells the view (UWM_CALCULATOR_CLOSED, wParam 2).
class CCalculator : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 228;
  static constexpr int IDC_DISPLAY = 1032;
  static constexpr int IDC_OPERAND = 1248;
  static constexpr int IDC_HALF = 1060;
  static constexpr int IDC_CLOSE = 1062;
  static constexpr int IDC_ADD = 1063;
  static constexpr int IDC_SUBTRACT = 1064;
  static constexpr int IDC_CLEAR = 1065;
  static constexpr int IDC_USE_VALUE = 1247;

  // makeField: the display's and the operand's field (the shell's listen to the meter).
  explicit CCalculator(CKOVView* view, QWidget* parent = nullptr,
                       const LengthFieldMaker& makeField = MakePlainLengthField);

  void OnAdd();
  void OnSubtract();
  void OnHalf();
  void OnClear();
  void OnUseValue();
  void OnClose();

  QLineEdit* Display() const { return m_pDisplay; }
  QLineEdit* Operand() const { return m_pOperand; }

  std::string m_strDisplay = "0";
  std::string m_strOperand;

 protected:
  void reject() override;

 private:
  void Read();
  void Refill();

  CKOVView* m_pView;
  QLineEdit* m_pDisplay = nullptr;
  QLineEdit* m_pOperand = nullptr;
};
