/*
 * Runs the DXF export settings box for a document. The dialog copies the document's settings into
 * m_fields, UpdateData moves them to and from the controls, and after OK RunDxfExportSettings
 * stores them in the document and derives the settings for the export. The attribute and beam
 * boxes opened from here store their values on their own OK, and cancelling this box does not take
 * that back. The attribute box lives as long as this dialog, because Fields reads the polyline
 * flag from it.
 */
#include "exchange/dialogs/FullDxfDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "exchange/dialogs/AttributeSettingsDlg.h"
#include "exchange/dialogs/DialogFields.h"
#include "exchange/dialogs/DxfBeamSettingsDlg.h"
#include "exchange/dialogs/SettingsDxfRegistry.h"
#include "exchange/dialogs/SymbolDxfSettingsDlg.h"
#include "model/KOVDoc.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/SharedControls.h"

namespace {

// An up-down control beside its edit: only the arrows show, the edit shows the value.
class SpinArrows : public QSpinBox {
 public:
  explicit SpinArrows(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->setVisible(false);
    setFixedWidth(18);
    // The range counts spin positions, not text sizes; TextSizeSpinPosition and TextSizeSpinText
    // convert between the two.
    setRange(kTextSizeSpinLow, kTextSizeSpinHigh);
  }
};

// A typed text size, refused unless it is a number from 0.05 to 5.
bool ReadTextSize(QLineEdit* edit, float& size) {
  double value = 0.0;
  // CheckTextSize returns the message to show, and an empty string means the text was accepted.
  // The size is assigned only then, so a refused text leaves the caller's value alone.
  const std::string refusal = CheckTextSize(ToProgram(edit->text()), value);
  if (!refusal.empty()) {
    RefuseField(edit, refusal);
    return false;
  }
  size = static_cast<float>(value);
  return true;
}

// The attribute box is kept between openings and remembers its links, so without this check a
// second opening would register each control again.
void AddLinkedOnce(CEAdvButton& box, int id) {
  for (const int linked : box.LinkedControls())
    if (linked == id) return;
  box.AddLinkedControl(id);
}

}  // namespace

CFullDxfDialog::CFullDxfDialog(CKOVDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_fields(FieldsFromDocument(doc)) {
  setWindowTitle("Export DXF Settings");
  // It has no parent widget, which leaves the unique_ptr as its only owner.
  m_pAttributes = std::make_unique<CAttributeSettingsDlg>();
  // Fields takes this flag from the attribute box even if the user never opens it; without this
  // line the default 0 would replace the document's value.
  m_pAttributes->m_bPolyline = m_fields.attrPolylineWithRoom;

  auto idOf = [](QWidget* w, int id) {
    SetControlId(w, id);
    return w;
  };
  // Qt's default tab order follows the order of construction, so moving these lines changes how
  // Tab walks through the box.
  m_pCeilingSize = new QLineEdit(this);
  m_pCeilingSpin = new SpinArrows(this);
  m_pFloorSize = new QLineEdit(this);
  m_pFloorSpin = new SpinArrows(this);
  m_p3DWalls = new QCheckBox("&3D Walls", this);
  m_pRoomAreas = new QCheckBox("Room &Areas", this);
  auto* symbolGroup = new QGroupBox("&Symbol Settings", this);
  m_pSymbolSettings = new QCheckBox("&Enable Settings", symbolGroup);
  m_pEditSettingsButton = new QPushButton("&Edit Settings", symbolGroup);
  m_pRoomAsBlock = new QCheckBox("R&oom as Block", this);
  m_pRoomBlockNameLabel = new QLabel("Room Block &Name", this);
  m_pRoomBlockName = new QLineEdit(this);
  m_pRoomBlockNameLabel->setBuddy(m_pRoomBlockName);
  m_pReduceCeiling = new QCheckBox("Reduce CH to FL", this);
  m_pAttributeButton = new QPushButton("A&ttribute Settings", this);
  m_pBeamButton = new QPushButton("&Beam Settings", this);
  idOf(m_pCeilingSize, kCeilingSizeEdit);
  idOf(m_pCeilingSpin, kCeilingSizeSpin);
  idOf(m_pFloorSize, kFloorSizeEdit);
  idOf(m_pFloorSpin, kFloorSizeSpin);
  idOf(m_p3DWalls, k3DWallsCheck);
  idOf(m_pRoomAreas, kRoomAreasCheck);
  idOf(m_pSymbolSettings, kSymbolSettingsCheck);
  idOf(m_pEditSettingsButton, kEditSettingsButton);
  idOf(m_pRoomAsBlock, kRoomAsBlockCheck);
  idOf(m_pRoomBlockNameLabel, kRoomBlockNameLabel);
  idOf(m_pRoomBlockName, kRoomBlockNameEdit);
  idOf(m_pReduceCeiling, kReduceCeilingCheck);
  idOf(m_pAttributeButton, kAttributeSettingsButton);
  idOf(m_pBeamButton, kBeamSettingsButton);

  auto* sizes = new QGridLayout;
  auto* ceilingLabel = new QLabel("&Ceiling Ht Text Size", this);
  ceilingLabel->setBuddy(m_pCeilingSize);
  auto* floorLabel = new QLabel("&Floor Level Text Size", this);
  floorLabel->setBuddy(m_pFloorSize);
  sizes->addWidget(ceilingLabel, 0, 0);
  sizes->addWidget(m_pCeilingSize, 0, 1);
  sizes->addWidget(m_pCeilingSpin, 0, 2);
  sizes->addWidget(floorLabel, 1, 0);
  sizes->addWidget(m_pFloorSize, 1, 1);
  sizes->addWidget(m_pFloorSpin, 1, 2);
  auto* symbolRow = new QHBoxLayout(symbolGroup);
  symbolRow->addWidget(m_pSymbolSettings);
  symbolRow->addWidget(m_pEditSettingsButton);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(m_pRoomBlockNameLabel);
  nameRow->addWidget(m_pRoomBlockName);
  auto* buttonsRow = new QHBoxLayout;
  buttonsRow->addWidget(m_pAttributeButton);
  buttonsRow->addWidget(m_pBeamButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sizes);
  layout->addWidget(m_p3DWalls);
  layout->addWidget(m_pRoomAreas);
  layout->addWidget(m_pReduceCeiling);
  layout->addWidget(symbolGroup);
  layout->addWidget(m_pRoomAsBlock);
  layout->addLayout(nameRow);
  layout->addLayout(buttonsRow);
  layout->addWidget(OkCancelButtons(this));

  connect(m_pAttributeButton, &QPushButton::clicked, this, &CFullDxfDialog::OnAttributeSettings);
  connect(m_pBeamButton, &QPushButton::clicked, this, &CFullDxfDialog::OnBeamSettings);
  connect(m_pEditSettingsButton, &QPushButton::clicked, this, &CFullDxfDialog::OnEditSettings);
  // The clicked signal comes from the user only, not from setChecked, so filling the controls does
  // not run the handler.
  connect(m_pRoomAsBlock, &QCheckBox::clicked, this, &CFullDxfDialog::OnRoomAsBlock);
  // Likewise textEdited is not sent for setText, so showing the stored name does not write it
  // back.
  connect(m_pRoomBlockName, &QLineEdit::textEdited, this, &CFullDxfDialog::OnUpdateRoomBlockName);
  // Unlike those two, valueChanged is also sent when code calls setValue, which is why
  // OnInitDialog blocks the spin's signals while placing it.
  connect(m_pCeilingSpin, &QSpinBox::valueChanged, this, [this]() { OnVScroll(m_pCeilingSpin); });
  connect(m_pFloorSpin, &QSpinBox::valueChanged, this, [this]() { OnVScroll(m_pFloorSpin); });
}

// The unique_ptr can delete only a complete CAttributeSettingsDlg, and its definition is included
// here.
CFullDxfDialog::~CFullDxfDialog() = default;

void CFullDxfDialog::setVisible(bool visible) {
  if (visible) OnInitDialog();
  QDialog::setVisible(visible);
}

void CFullDxfDialog::OnInitDialog() {
  UpdateData(false);
  // Placing the spins writes nothing into the edits: they show the sizes as stored.
  for (auto [spin, size] :
       {std::pair{m_pCeilingSpin, m_fields.ceilingTextSize}, std::pair{m_pFloorSpin, m_fields.floorLevelTextSize}}) {
    const QSignalBlocker quiet(spin);
    spin->setValue(TextSizeSpinPosition(size));
  }
  // The tick set by UpdateData sends no clicked signal, so the name field's state must be set
  // here.
  EnableRoomBlockName(m_fields.roomAsBlock != 0);
}

bool CFullDxfDialog::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    m_pCeilingSize->setText(FromProgram(FloatFieldText(m_fields.ceilingTextSize)));
    m_pFloorSize->setText(FromProgram(FloatFieldText(m_fields.floorLevelTextSize)));
    m_p3DWalls->setChecked(m_fields.walls3D != 0);
    m_pSymbolSettings->setChecked(m_fields.useSymbolDxfSettings != 0);
    m_pRoomAreas->setChecked(m_fields.roomAreas != 0);
    m_pRoomAsBlock->setChecked(m_fields.roomAsBlock != 0);
    m_pReduceCeiling->setChecked(m_fields.reduceCeilingToFloor != 0);
    // Typing stops at 12 characters; a longer stored name is shown whole and refused on OK.
    const QString name = FromProgram(m_fields.roomBlockName);
    // The limit must be raised before setText, since QLineEdit cuts text to its maximum length. A
    // stored name of 15 characters sets the limit to 15, while one of 8 leaves it at 12.
    m_pRoomBlockName->setMaxLength(std::max<int>(kRoomBlockNameMaxChars, static_cast<int>(name.size())));
    m_pRoomBlockName->setText(name);
    return true;
  }
  // Reading goes into a copy that replaces m_fields only at the end, so a refusal halfway changes
  // nothing. Starting from m_fields keeps the values that have no control in this box.
  DxfSettingsFields read = m_fields;
  if (!ReadTextSize(m_pCeilingSize, read.ceilingTextSize) || !ReadTextSize(m_pFloorSize, read.floorLevelTextSize))
    return false;
  const std::string name = ToProgram(m_pRoomBlockName->text());
  // The length is measured after ToProgram, in the form that will be stored. The check applies
  // even while the name field is disabled.
  if (name.size() > static_cast<std::size_t>(kRoomBlockNameMaxChars)) {
    RefuseField(m_pRoomBlockName, MaxCharsMessage(kRoomBlockNameMaxChars));
    return false;
  }
  read.roomBlockName = name;
  read.walls3D = m_p3DWalls->isChecked() ? 1 : 0;
  read.useSymbolDxfSettings = m_pSymbolSettings->isChecked() ? 1 : 0;
  read.roomAreas = m_pRoomAreas->isChecked() ? 1 : 0;
  read.roomAsBlock = m_pRoomAsBlock->isChecked() ? 1 : 0;
  read.reduceCeilingToFloor = m_pReduceCeiling->isChecked() ? 1 : 0;
  m_fields = read;
  return true;
}

// Meant for use after OK, when m_fields holds the checked values; the polyline flag is laid over
// them from the attribute box.
DxfSettingsFields CFullDxfDialog::Fields() const {
  DxfSettingsFields fields = m_fields;
  fields.attrPolylineWithRoom = m_pAttributes->m_bPolyline;
  return fields;
}

void CFullDxfDialog::OnAttributeSettings() {
  SettingsDxfRegistry registry;
  // The box may still hold values from an earlier opening, so its settings are read again from the
  // document and registry each time.
  const AttributeFields fields = AttributeFieldsFromDocument(m_doc, registry);
  CAttributeSettingsDlg& dlg = *m_pAttributes;
  dlg.m_strPrefix = fields.prefix;
  dlg.m_nDigits = fields.digits;
  dlg.m_bSingleBlock = fields.singleBlockReference;
  dlg.m_bPolyline = fields.polylineWithRoom;
  dlg.m_nExportAttributes = fields.exportAttributes;
  for (const int id : CAttributeSettingsDlg::kLinkedControls) AddLinkedOnce(*dlg.ExportAttributesBox(), id);
  if (dlg.exec() != QDialog::Accepted) {
    // A preview reads the fields while the box is open; Cancel must leave none of them behind.
    dlg.m_bPolyline = fields.polylineWithRoom;
    return;
  }
  AttributeFields confirmed;
  confirmed.exportAttributes = dlg.ExportAttributesBox()->GetCheck();
  confirmed.prefix = dlg.m_strPrefix;
  confirmed.digits = dlg.m_nDigits;
  confirmed.singleBlockReference = dlg.m_bSingleBlock;
  confirmed.polylineWithRoom = dlg.m_bPolyline;
  // The values are stored at once, without waiting for OK in the outer box.
  StoreAttributeFields(confirmed, m_doc, registry);
}

void CFullDxfDialog::OnBeamSettings() {
  SettingsDxfRegistry registry;
  // A new box is made for each click, so its controls can be linked without a duplicate check and
  // Cancel has nothing to restore.
  CDxfBeamSettingsDlg dlg(this);
  for (const int id : CDxfBeamSettingsDlg::kLinkedControls) dlg.ExportHeightsBox()->AddLinkedControl(id);
  const DxfBeamSettings stored = ReadBeamSettings(registry, kBeamDialogTextHeight);
  dlg.m_nExportHeights = stored.exportHeights;
  dlg.m_strPrefix = stored.prefix;
  dlg.m_strSuffix = stored.suffix;
  dlg.m_nPrecision = stored.precision;
  dlg.m_dTextHeight = stored.textHeight;
  dlg.m_bReduceLevels = stored.reduceToFloorLevel;
  if (dlg.exec() != QDialog::Accepted) return;
  DxfBeamSettings confirmed;
  confirmed.exportHeights = dlg.ExportHeightsBox()->GetCheck();
  confirmed.prefix = dlg.m_strPrefix;
  confirmed.suffix = dlg.m_strSuffix;
  confirmed.precision = dlg.m_nPrecision;
  confirmed.textHeight = dlg.m_dTextHeight;
  confirmed.reduceToFloorLevel = dlg.m_bReduceLevels;
  WriteBeamSettings(confirmed, registry);
}

void CFullDxfDialog::OnEditSettings() {
  // The box opens on the first symbol's name, so with an empty library the click does nothing.
  if (m_doc.m_symbols.GetSize() == 0) return;
  CsymbolDxfSettings dlg(m_doc, m_doc.m_symbols.GetAt(0)->m_strName, this);
  dlg.exec();
}

void CFullDxfDialog::OnRoomAsBlock() {
  // Only this flag is taken over at the click; the other controls are read on OK, so a half-typed
  // size raises no message here.
  m_fields.roomAsBlock = m_pRoomAsBlock->isChecked() ? 1 : 0;
  EnableRoomBlockName(m_fields.roomAsBlock != 0);
}

void CFullDxfDialog::OnUpdateRoomBlockName() {
  // Only the name is taken while it is typed: checking the other fields here would raise a
  // refused size's message at every key, and writing them back would move the caret.
  m_fields.roomBlockName = ToProgram(m_pRoomBlockName->text());
}

void CFullDxfDialog::OnVScroll(QSpinBox* spin) {
  // Only the two size spins are connected, so any spin other than the ceiling's is the floor's.
  QLineEdit* edit = spin == m_pCeilingSpin ? m_pCeilingSize : m_pFloorSize;
  edit->setText(FromProgram(TextSizeSpinText(spin->value())));
}

// Disabling leaves the typed name in place, so it is there again when the user ticks the box once
// more.
void CFullDxfDialog::EnableRoomBlockName(bool enable) {
  m_pRoomBlockNameLabel->setEnabled(enable);
  m_pRoomBlockName->setEnabled(enable);
}

void CFullDxfDialog::accept() {
  if (!UpdateData(true)) return;  // stays open on the refused field
  QDialog::accept();
}

// On Cancel it returns false with out untouched and without writing this box's fields to the
// document.
bool RunDxfExportSettings(QWidget* parent, CKOVDoc& doc, DxfExportSettings& out) {
  CFullDxfDialog dialog(doc, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  const DxfSettingsFields fields = dialog.Fields();
  FieldsToDocument(fields, doc);
  // The registry is read after the box has closed, so the export can pick up what the attribute
  // and beam boxes stored meanwhile.
  SettingsDxfRegistry registry;
  out = ExportSettingsFrom(fields, registry);
  return true;
}
