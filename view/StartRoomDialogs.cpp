/*
 * Runs the two boxes that start a room and hands their values back to the caller. Both follow the
 * same path: a ModalDialogs function copies the caller's entry into a box on the stack, DoModal
 * writes the members into the fields and runs the box, and only after OK are the fields read back
 * and the entry overwritten. Cancel therefore leaves the entry as it was. The coordinate box also
 * takes measured points while it is open, from its button or the M key, and checks its numbers
 * before it closes.
 */
#include "view/StartRoomDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/Units.h"

namespace {

// The parent owns the new field and deletes it, so the returned pointer is good for as long as the
// dialog lives.
QLineEdit* AddField(QFormLayout* form, QWidget* parent, const QString& label, int id) {
  auto* edit = new QLineEdit(parent);
  SetControlId(edit, id);
  form->addRow(label, edit);
  return edit;
}

// accept is virtual, so OK in the coordinate box runs CControlPoint::accept and its number check
// before anything closes.
QDialogButtonBox* AddOkCancel(QVBoxLayout* layout, QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

// A typed number; 0 when the text holds none (the box gives back what it can read).
double NumberOf(const QString& text) {
  const std::string bytes = ToProgram(text.trimmed());
  // strtod stops at the first character it cannot use, so "12abc" gives 12. That is why accept
  // checks the fields before this reading counts.
  return std::strtod(bytes.c_str(), nullptr);
}

// Cut toward zero to three decimals, as the box shows coordinates.
double CutToMillimetres(double v) {
  return std::trunc(v * 1000.0) / 1000.0;
}

// Cutting before formatting keeps "%.3f" from rounding up: 2.6258 shows as 2.625, not 2.626, and
// -2.6258 as -2.625.
QString ShownValue(double v) {
  return QString::asprintf("%.3f", CutToMillimetres(v));
}

}  // namespace

// --- "Coordinate" --------------------------------------------------------------------------

CControlPoint::CControlPoint(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Coordinate");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  m_pX = AddField(form, this, "X", IDC_X);
  m_pXOffset = AddField(form, this, "+", IDC_X_OFFSET);
  m_pY = AddField(form, this, "Y", IDC_Y);
  m_pYOffset = AddField(form, this, "+", IDC_Y_OFFSET);
  layout->addLayout(form);
  auto* measure = new QPushButton("&Measure", this);
  // Push buttons in a QDialog are auto-default, so Enter could press this one and measure; turned
  // off, Enter is left to the OK and Cancel buttons.
  measure->setAutoDefault(false);
  SetControlId(measure, IDC_MEASURE);
  connect(measure, &QPushButton::clicked, this, [this] { OnMeasure(); });
  layout->addWidget(measure);
  AddOkCancel(layout, this);
  // The key M measures wherever the focus is, a field included: the fields see keys first.
  for (QLineEdit* field : {m_pX, m_pXOffset, m_pY, m_pYOffset}) field->installEventFilter(this);
}

// Shift and keypad bits are masked off, so M and Shift+M match, while Ctrl+M and Alt+M keep their
// ordinary handling.
bool CControlPoint::IsMeasureKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_M && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Returning true swallows the key, so no letter lands among the digits. The event type is tested
// first because the cast holds only for key events.
bool CControlPoint::eventFilter(QObject* watched, QEvent* event) {
  // When nothing was measured (already reported) the key goes on to the field as usual.
  if (event->type() == QEvent::KeyPress && IsMeasureKey(*static_cast<QKeyEvent*>(event)) && OnMeasure()) return true;
  return QDialog::eventFilter(watched, event);
}

void CControlPoint::accept() {
  // Every field must hold a number: "1,55" is refused, not read as 1.
  for (QLineEdit* field : {m_pX, m_pXOffset, m_pY, m_pYOffset}) {
    // Only a scratch value for the check; the members are filled later, by DoDataExchange(false).
    double value = 0.0;
    if (!ReadNumberField(field, value, kMaxTypedCoordinate)) return;
  }
  QDialog::accept();
}

// Measures into locals, so a failed measurement leaves members and fields alone. The full value
// goes into the member and the cut one into the field, which lets DoDataExchange recognise an
// untouched field and keep the precision.
bool CControlPoint::OnMeasure() {
  double x = 0.0;
  double y = 0.0;
  if (!m_measure || !m_measure(x, y)) return false;
  m_dX = x;
  m_dY = y;
  m_pX->setText(ShownValue(x));
  m_pY->setText(ShownValue(y));
  return true;
}

// Gets the keys that the focused control did not use, for instance M while a button has the focus.
void CControlPoint::keyPressEvent(QKeyEvent* event) {
  if (IsMeasureKey(*event) && OnMeasure()) return;
  QDialog::keyPressEvent(event);
}

QLineEdit* CControlPoint::Field(int id) const {
  switch (id) {
    case IDC_X:
      return m_pX;
    case IDC_Y:
      return m_pY;
    case IDC_X_OFFSET:
      return m_pXOffset;
    case IDC_Y_OFFSET:
      return m_pYOffset;
    default:
      return nullptr;
  }
}

void CControlPoint::DoDataExchange(bool toWindow) {
  if (toWindow) {
    m_pX->setText(ShownValue(m_dX));
    m_pY->setText(ShownValue(m_dY));
    // The offsets show up to 15 significant digits instead of three decimals, so 0.1 appears as
    // 0.1, and they are read back without a comparison.
    m_pXOffset->setText(QString::number(m_dXOffset, 'g', 15));
    m_pYOffset->setText(QString::number(m_dYOffset, 'g', 15));
    return;
  }
  // The fields show the values cut to three decimals; a value typed that cuts to the same keeps
  // its full precision.
  if (const double x = NumberOf(m_pX->text()); CutToMillimetres(x) != CutToMillimetres(m_dX)) m_dX = x;
  // With m_dY at 7.6254 the field shows 7.625; left alone, both sides cut to 7.625 and 7.6254
  // stays. Typing 7.75 differs and replaces it.
  if (const double y = NumberOf(m_pY->text()); CutToMillimetres(y) != CutToMillimetres(m_dY)) m_dY = y;
  m_dXOffset = NumberOf(m_pXOffset->text());
  m_dYOffset = NumberOf(m_pYOffset->text());
}

bool CControlPoint::DoModal() {
  DoDataExchange(true);
  // Typing replaces the value shown instead of running on behind it.
  FocusWithTextSelected(m_pX);
  // Cancel skips the reading back, but a point measured meanwhile is already in m_dX and m_dY;
  // EnterCoordinate then does not copy them out.
  if (exec() != QDialog::Accepted) return false;
  DoDataExchange(false);
  return true;
}

// --- "Room Properties" ---------------------------------------------------------------------

CRoomProperties1Dlg::CRoomProperties1Dlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Room Properties");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  m_pRoomName = new QComboBox(this);
  // Editable, so the list only offers names and others can be typed. DoModal also relies on it, as
  // lineEdit() is null for a fixed list.
  m_pRoomName->setEditable(true);
  SetControlId(m_pRoomName, IDC_ROOM_NAME);
  form->addRow("Room Name", m_pRoomName);
  m_pFloorCover = new QComboBox(this);
  m_pFloorCover->setEditable(true);
  SetControlId(m_pFloorCover, IDC_FLOOR_COVER);
  form->addRow("Floor Cover", m_pFloorCover);
  m_pSch = AddField(form, this, "SCH", IDC_SCH);
  m_pFch = AddField(form, this, "FCH", IDC_FCH);
  m_pFloorLevel = AddField(form, this, "Floor Level", IDC_FLOOR_LEVEL);
  layout->addLayout(form);
  m_pExclude = new QCheckBox("E&xclude Room Area from Statistics", this);
  SetControlId(m_pExclude, IDC_EXCLUDE);
  layout->addWidget(m_pExclude);
  // Carried for room capture, never shown.
  m_pFloor = new QLineEdit(this);
  SetControlId(m_pFloor, IDC_ON_FLOOR);
  // The field is in no layout, so unless hidden it would appear over the dialog's top left corner.
  m_pFloor->hide();
  m_pNotes = new QLineEdit(this);
  SetControlId(m_pNotes, IDC_ROOM_NOTES);
  m_pNotes->hide();
  AddOkCancel(layout, this);
}

QStringList CRoomProperties1Dlg::ReadListFile(const QString& path) {
  QStringList lines;
  QFile file(path);
  // A list that cannot be opened leaves the drop-down empty; the box still works with typed text.
  if (!file.open(QIODevice::ReadOnly)) return lines;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    lines.push_back(FromProgram(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))));
  }
  return lines;
}

void CRoomProperties1Dlg::DoDataExchange(bool toWindow) {
  if (toWindow) {
    m_pRoomName->setEditText(FromProgram(m_values.roomName));
    m_pFloorCover->setEditText(FromProgram(m_values.floorCover));
    m_pFloor->setText(FromProgram(m_values.floor));
    m_pFloorLevel->setText(FromProgram(m_values.floorLevel));
    m_pSch->setText(FromProgram(m_values.structuralCeiling));
    m_pFch->setText(FromProgram(m_values.falseCeiling));
    m_pNotes->setText(FromProgram(m_values.notes));
    // Any nonzero value ticks the box, and a ticked box is read back as 1, so a 2 returns as 1.
    m_pExclude->setChecked(m_values.exclude != 0);
    return;
  }
  m_values.roomName = ToProgram(m_pRoomName->currentText());
  m_values.floorCover = ToProgram(m_pFloorCover->currentText());
  m_values.floor = ToProgram(m_pFloor->text());
  m_values.floorLevel = ToProgram(m_pFloorLevel->text());
  m_values.structuralCeiling = ToProgram(m_pSch->text());
  m_values.falseCeiling = ToProgram(m_pFch->text());
  m_values.notes = ToProgram(m_pNotes->text());
  m_values.exclude = m_pExclude->isChecked() ? 1 : 0;
}

bool CRoomProperties1Dlg::DoModal() {
  // The offered names and coverings are read afresh at every opening, beside the program.
  const QString folder = QCoreApplication::applicationDirPath() + "/KOV Attributes/Room Details/";
  // Cleared first, or a second opening would list every name twice.
  m_pRoomName->clear();
  m_pRoomName->addItems(ReadListFile(folder + "RoomList.txt"));
  m_pFloorCover->clear();
  m_pFloorCover->addItems(ReadListFile(folder + "FLOOR_COVERING.txt"));
  // Must come after the lists are filled: adding items to an empty combo box selects the first
  // one, and this puts the stored text back in its place.
  DoDataExchange(true);
  FocusWithTextSelected(m_pRoomName->lineEdit());
  if (exec() != QDialog::Accepted) return false;
  DoDataExchange(false);
  return true;
}

// --- The seam's boxes ----------------------------------------------------------------------

bool ModalDialogs::EnterCoordinate(CoordinateEntry& entry) {
  CControlPoint box;
  box.m_dX = entry.x;
  box.m_dY = entry.y;
  box.m_dXOffset = entry.offsetX;
  box.m_dYOffset = entry.offsetY;
  box.m_measure = entry.measure;
  if (!box.DoModal()) return false;
  entry.x = box.m_dX;
  entry.y = box.m_dY;
  entry.offsetX = box.m_dXOffset;
  entry.offsetY = box.m_dYOffset;
  return true;
}

bool ModalDialogs::EditRoomProperties(RoomPropertiesEntry& entry) {
  CRoomProperties1Dlg box;
  box.m_values = entry;
  if (!box.DoModal()) return false;
  // The box began with a copy of the whole entry, so a member that DoDataExchange does not touch
  // returns unchanged.
  entry = box.m_values;
  return true;
}
