/*
 * Puts up the small windows of wall capture and turns what is typed in them into lengths and
 * bearings. The length and bearing boxes are modal: the caller sets their public members, calls
 * DoModal and reads those members afterwards. The length box checks its text once, on OK, while
 * the bearing box hands each usable bearing to a callback while it is still open. The notice and
 * the calculator run beside the rest of the program, and the calculator passes its result to the
 * view. Text goes through FromProgram on its way into a field and ToProgram on its way out.
 */
#include "view/CaptureDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/Units.h"
#include "view/KOVView.h"

// --- Feet and inches typed with points ------------------------------------------------------------

namespace {
constexpr char kValueIncorrect[] = "You have entered the value incorrectly";
}  // namespace

bool FeetInchesEntryText(const std::string& typed, std::string& marked, std::string& error) {
  for (const char ch : typed) {
    // A space is refused too, since it is not in this set.
    if (std::string("0123456789-./'\"").find(ch) == std::string::npos) {
      error = "You have entered an invalid character";
      return false;
    }
  }
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (typed[i] == '.') points.push_back(i);
  // A leading point has no feet before it, two adjoining points have no inches between them, and
  // exactly two points, as in "5.6.1", give a fraction without its lower part.
  if ((!typed.empty() && typed.front() == '.') || (points.size() >= 2 && points[1] == points[0] + 1) ||
      points.size() == 2) {
    error = "You have entered the value incorrectly";
    return false;
  }
  marked = typed;
  if (!points.empty()) marked[points[0]] = '\'';
  // With two points already refused, this runs for three or more. In "5.6..5" the third point
  // follows at once and is kept as a decimal point, which gives "5'6-.5".
  if (points.size() >= 2) marked[points[1]] = '-';
  // A third point right after the second stays a point.
  if (points.size() >= 3 && points[2] != points[1] + 1) marked[points[2]] = '/';
  return true;
}

// --- CAddRoom -------------------------------------------------------------------------------------

CAddRoom::CAddRoom(const std::string& caption, const std::string& prompt, int caretAtEnd, int measure, QWidget* parent,
                   const LengthFieldMaker& makeField)
    : CBaseDialog(IDD, parent),
      m_strCaption(caption),
      m_strPrompt(prompt),
      m_nCaretAtEnd(caretAtEnd),
      m_nMeasure(measure) {
  setWindowTitle("Enter Wall Dimension");
  m_pPrompt = new QLabel("Dimension:", this);
  SetControlId(m_pPrompt, IDC_PROMPT);
  // Selecting the whole field lets a reading or what is typed replace the value shown; a box
  // opened by a digit key goes on after that digit. The field finishes its own focus handling
  // (which may select the whole text) first.
  m_pEdit = makeField(this, [this] {
    // m_pEdit is assigned only when makeField returns, so the field maker must not run this
    // callback while it is still building the field.
    if (SelectsTextOnFocus())
      m_pEdit->selectAll();
    else
      m_pEdit->setCursorPosition(static_cast<int>(m_pEdit->text().size()));
  });
  SetControlId(m_pEdit, IDC_VALUE);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  SetControlId(ok, 1);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  SetControlId(cancel, 2);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddRoom::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAddRoom::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pPrompt);
  layout->addWidget(m_pEdit);
  layout->addWidget(buttons);
  SetRememberedControl(IDC_VALUE);
}

bool CAddRoom::DoModal(const QPoint& at) {
  if (!m_strCaption.empty()) setWindowTitle(FromProgram(m_strCaption));
  m_pPrompt->setText(FromProgram(m_strPrompt));
  // "MONKEY" marks a start text the caller has not set, so one is made from m_dValue. A value of
  // 3.7 shows as "3" when the caret goes to the end, and as "3.700" otherwise.
  if (m_strStartText == "MONKEY")
    m_strStartText =
        m_nCaretAtEnd == 1 ? FormatC("%d", static_cast<int>(std::trunc(m_dValue))) : FormatC("%.3f", m_dValue);
  // The start text and whatever was typed before the box showed.
  m_strEditText = m_strEditText.empty() ? m_strStartText : m_strStartText + m_strEditText;
  // From here on ReadValue takes its number from the field instead of from the start text.
  m_nFirstPaint = 0;
  m_pEdit->setText(FromProgram(m_strEditText));
  move(at);
  m_pEdit->setFocus(Qt::OtherFocusReason);
  // The box is not on screen yet, so Qt gives the field its focus only once the window is active.
  // The selection or caret is therefore set here as well as in the focus callback.
  if (SelectsTextOnFocus()) {
    m_pEdit->selectAll();
  } else {
    m_pEdit->setCursorPosition(static_cast<int>(m_pEdit->text().size()));
    m_nCaretPlaced = m_nCaretAtEnd;
  }
  return exec() == QDialog::Accepted;
}

// False only when m_nCaretAtEnd is 1 and m_nMeasure is not 1. A box that takes meter readings
// selects its text even when the caret was asked for at the end.
bool CAddRoom::SelectsTextOnFocus() const {
  return m_nMeasure == 1 || m_nCaretAtEnd != 1;
}

bool CAddRoom::ReadValue() {
  m_strEditText = ToProgram(m_pEdit->text());
  // A refused text: the message, the field back to "0", and the value as it was.
  auto refuse = [this](const std::string& message) {
    ShowMessage(message);
    m_strEditText = "0";
    m_pEdit->setText("0");
    return false;
  };
  double value = 0.0;
  // Without a main view there are no unit settings, and the text is read as a plain number.
  ApplicationSettings* settings = GetMainView() != nullptr ? &GetMainView()->AppSettings() : nullptr;
  if (settings != nullptr && settings->m_UnitsOfMeasure == CUnits::kFeetAndInches) {
    ShowMessage(m_strEditText);
    std::string marked;
    std::string error;
    if (!FeetInchesEntryText(m_strEditText, marked, error)) return refuse(error);
    CUnits units;
    units.m_strFeetInches = marked;
    if (units.Convert(CUnits::kFeetAndInches, CUnits::kMetres) == 0) return refuse(kValueIncorrect);
    // This branch yields metres, whereas the plain number below is taken in whatever unit it was
    // typed.
    value = units.m_dMeters;
  } else {
    value = CStringToDouble(m_nFirstPaint != 0 ? m_strStartText : m_strEditText);
  }
  // Nothing this box asks for comes near the longest length a building has.
  if (!IsTypedLengthInRange(value)) return refuse(kValueIncorrect);
  // Assigned only after every check has passed, so a refusal leaves the earlier value in place.
  m_dValue = value;
  m_pEdit->setText(FromProgram(m_strEditText));
  return true;
}

void CAddRoom::accept() {
  // A refused text keeps the box open on "0": OK never hands on a value that was not typed.
  if (!ReadValue()) {
    FocusWithTextSelected(m_pEdit);
    return;
  }
  CBaseDialog::accept();
}

// --- CSetBearingDlg --------------------------------------------------------------------------

CSetBearingDlg::CSetBearingDlg(Live live, LastWalls lastWalls, QWidget* parent)
    : CBaseDialog(IDD, parent), m_live(std::move(live)), m_lastWalls(std::move(lastWalls)) {
  setWindowTitle("Bearing");
  auto* label = new QLabel("Bearing (DMS)", this);
  SetControlId(label, 1044);
  m_pEdit = new QLineEdit(this);
  SetControlId(m_pEdit, IDC_BEARING);
  auto* lastWall = new QPushButton("Mirror Last Wall", this);
  SetControlId(lastWall, IDC_MIRROR_LAST_WALL);
  auto* horizontally = new QPushButton("Mirror Horizontally", this);
  SetControlId(horizontally, IDC_MIRROR_HORIZONTALLY);
  auto* vertically = new QPushButton("Mirror Vertically", this);
  SetControlId(vertically, IDC_MIRROR_VERTICALLY);
  // Qt makes push buttons in a dialog auto-default, so without this Enter could press a mirror
  // button instead of OK.
  for (QPushButton* b : {lastWall, horizontally, vertically}) b->setAutoDefault(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSetBearingDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSetBearingDlg::reject);
  // textEdited fires for the user's typing but not for setText, so a bearing written by
  // ShowAndApply is not applied a second time.
  connect(m_pEdit, &QLineEdit::textEdited, this, [this] { OnBearingEdited(); });
  connect(lastWall, &QPushButton::clicked, this, [this] { OnMirrorLastWall(); });
  connect(horizontally, &QPushButton::clicked, this, [this] { OnMirrorHorizontally(); });
  connect(vertically, &QPushButton::clicked, this, [this] { OnMirrorVertically(); });

  auto* grid = new QGridLayout;
  grid->addWidget(label, 0, 0);
  grid->addWidget(m_pEdit, 0, 1);
  grid->addWidget(lastWall, 1, 0, 1, 2);
  grid->addWidget(horizontally, 2, 0);
  grid->addWidget(vertically, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  SetRememberedControl(IDC_BEARING);
}

bool CSetBearingDlg::DoModal(const QPoint& at) {
  m_pEdit->setText(FromProgram(m_strBearing));
  move(at);
  m_pEdit->setFocus(Qt::OtherFocusReason);
  m_pEdit->selectAll();
  const bool ok = exec() == QDialog::Accepted;
  // The text is taken back after Cancel as well. Bearings already given to m_live are not undone
  // here, and the false result is what tells the caller of the Cancel.
  m_strBearing = ToProgram(m_pEdit->text());
  return ok;
}

// Both angles are in decimal degrees. With a = 350 and b = 10 the sum is -330; fmod keeps the
// minus sign, so 360 is added to give 30.
double CSetBearingDlg::Mirror(double a, double b) {
  // The mirror image is turned into the full circle in degrees: the packed form cannot take it.
  double degrees = std::fmod(2.0 * b - a, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return DmsIntoFullCircle(DecimalToDms(degrees));
}

void CSetBearingDlg::ShowAndApply(double dms) {
  // A text too large to be read as degrees, minutes and seconds gives no bearing to mirror.
  if (!std::isfinite(dms)) return;
  // Four decimals hold the minutes and seconds. The width of 8 pads shorter numbers on the right,
  // so 30.3 becomes "30.3000 " with a trailing space.
  m_strBearing = FormatC("%-8.4lf", dms);
  m_pEdit->setText(FromProgram(m_strBearing));
  if (m_live) m_live(dms);
}

// The field is not rewritten here, so the caret stays put while the user types. m_strBearing keeps
// the text even when no bearing is applied.
void CSetBearingDlg::OnBearingEdited() {
  m_strBearing = ToProgram(m_pEdit->text());
  // Only a bearing is applied: a number too large to read as one leaves the bearing as it was.
  const double dms = DmsIntoFullCircle(CStringToDouble(m_strBearing));
  if (m_live && std::isfinite(dms)) m_live(dms);
}

// Ignores the field and reflects the first wall about the second: bearings of 45 and 90 degrees
// give 135.
void CSetBearingDlg::OnMirrorLastWall() {
  double first = 0.0;
  double second = 0.0;
  if (!m_lastWalls || !m_lastWalls(first, second)) return;
  ShowAndApply(Mirror(first, second));
}

// Reflecting about 180 gives 360 - a. The field's "45.30" is 45.5 degrees, which becomes 314.5 and
// is shown as 314.3000. A second press brings the first bearing back.
void CSetBearingDlg::OnMirrorHorizontally() {
  ShowAndApply(Mirror(DmsToDegrees(CStringToDouble(m_pEdit->text())), 180.0));
}

// Reflecting about 270 gives 540 - a, brought into the circle: 45.5 degrees becomes 494.5, then
// 134.5, shown as 134.3000.
void CSetBearingDlg::OnMirrorVertically() {
  ShowAndApply(Mirror(DmsToDegrees(CStringToDouble(m_pEdit->text())), 270.0));
}

// --- CStartroom -----------------------------------------------------------------------------

CStartroom::CStartroom(QWidget* parent) : CBaseDialog(IDD, parent) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  m_pEdit = new QLineEdit(this);
  SetControlId(m_pEdit, IDC_TEXT);
  m_pEdit->setReadOnly(true);
  // Clicking the notice must not take the keyboard focus from the field.
  m_pEdit->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pEdit);
}

CStartroom* CStartroom::ShowNotice(const std::string& text, const QPoint& at, QColor textColour, QColor background,
                                   int milliseconds) {
  auto* notice = new CStartroom;
  // The notice has no parent and frees itself on closing, so the caller must not delete it or use
  // the returned pointer after that.
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->m_strText = text;
  notice->m_pEdit->setText(FromProgram(text));
  QPalette palette = notice->m_pEdit->palette();
  palette.setColor(QPalette::Text, textColour);
  palette.setColor(QPalette::Base, background);
  notice->m_pEdit->setPalette(palette);
  notice->move(at);
  notice->show();
  // The notice goes by itself; the program goes on meanwhile.
  QTimer::singleShot(milliseconds, notice, &QWidget::close);
  return notice;
}

// --- CCalculator ----------------------------------------------------------------------------

CCalculator::CCalculator(CKOVView* view, QWidget* parent, const LengthFieldMaker& makeField)
    : CBaseDialog(IDD, parent), m_pView(view) {
  setWindowTitle("Calculator");
  // Both fields take a reading from the meter while they have the focus.
  m_pDisplay = makeField(this, {});
  SetControlId(m_pDisplay, IDC_DISPLAY);
  m_pOperand = makeField(this, {});
  SetControlId(m_pOperand, IDC_OPERAND);
  auto button = [this](const char* text, int id, void (CCalculator::*handler)()) {
    auto* b = new QPushButton(text, this);
    SetControlId(b, id);
    // Keeps Enter in one of the fields from pressing a button of the pane.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Calculator", this), 0, 0, 1, 2);
  grid->addWidget(button("x", IDC_CLOSE, &CCalculator::OnClose), 0, 2);
  grid->addWidget(m_pDisplay, 1, 0, 1, 3);
  grid->addWidget(m_pOperand, 2, 0, 1, 3);
  grid->addWidget(button("+", IDC_ADD, &CCalculator::OnAdd), 3, 0);
  grid->addWidget(button("-", IDC_SUBTRACT, &CCalculator::OnSubtract), 3, 1);
  grid->addWidget(button("1/2", IDC_HALF, &CCalculator::OnHalf), 3, 2);
  grid->addWidget(button("CE", IDC_CLEAR, &CCalculator::OnClear), 4, 0);
  grid->addWidget(button("< Use Value", IDC_USE_VALUE, &CCalculator::OnUseValue), 4, 1, 1, 2);
  // The keypad types into whichever of the two fields last had the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus moving anywhere else, such as to a button, leaves the remembered field as it was.
    if (now == m_pDisplay) SetRememberedControl(IDC_DISPLAY);
    if (now == m_pOperand) SetRememberedControl(IDC_OPERAND);
  });
  SetRememberedControl(IDC_OPERAND);
  Refill();
}

// Each operation calls this first, because the user or the meter may have changed the fields since
// the last Refill, which would otherwise overwrite them with old text.
void CCalculator::Read() {
  m_strDisplay = ToProgram(m_pDisplay->text());
  m_strOperand = ToProgram(m_pOperand->text());
}

void CCalculator::Refill() {
  m_pDisplay->setText(FromProgram(m_strDisplay));
  m_pOperand->setText(FromProgram(m_strOperand));
}

// The operand stays in place, so pressing again repeats the step: with "0" and "2.5" the display
// goes to 2.500 and then to 5.000.
void CCalculator::OnAdd() {
  Read();
  m_strDisplay = FormatC("%-8.3lf", CStringToDouble(m_strDisplay) + CStringToDouble(m_strOperand));
  Refill();
}

void CCalculator::OnSubtract() {
  Read();
  m_strDisplay = FormatC("%-8.3lf", CStringToDouble(m_strDisplay) - CStringToDouble(m_strOperand));
  Refill();
}

// Halves the operand, not the display, and replaces what the display held: an operand of 5.3 shows
// 2.650.
void CCalculator::OnHalf() {
  Read();
  m_strDisplay = FormatC("%-8.3lf", CStringToDouble(m_strOperand) * 0.5);
  Refill();
}

// Only the display is reset; Read keeps the operand as typed.
void CCalculator::OnClear() {
  Read();
  m_strDisplay = "0";
  Refill();
}

// Takes the display, so a number typed only into the operand is not used.
void CCalculator::OnUseValue() {
  Read();
  std::string text = m_strDisplay;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  const double value = CStringToDouble(text);
  // Written as a negated comparison so that a value that is not a number is turned away along with
  // zero and negative ones.
  if (!(value > 0.0) || m_pView == nullptr) return;
  m_pView->UseCalculatorValue(value);
  // Brings the keyboard back to the view, so the next keys go to the capture and not to the
  // calculator.
  m_pView->activateWindow();
  m_pView->setFocus(Qt::OtherFocusReason);
}

void CCalculator::OnClose() {
  if (m_pView != nullptr) PostMessageTo(m_pView, UWM_CALCULATOR_CLOSED, 2, 0);
}

// QDialog routes Escape here. The base class is not called, so the pane is not hidden before the
// view has acted.
void CCalculator::reject() {
  // The window stays until the view destroys it on the message.
  OnClose();
}
