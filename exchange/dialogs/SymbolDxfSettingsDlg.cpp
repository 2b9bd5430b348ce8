/*
 * Builds and runs the box that edits one library symbol's DXF text settings. LoadSymbol looks the
 * symbol up by name and copies its settings into m_fields, and UpdateData moves values between
 * m_fields and the controls in either direction. Edits stay in the controls until OnApply reads
 * them back, stores them into the symbol and writes its file. The constructor creates the controls
 * first and then calls OnInitDialog, which fills the list and loads the first symbol shown.
 * m_bLoading keeps the list's own signals from loading a symbol while it is being filled.
 */
#include "exchange/dialogs/SymbolDxfSettingsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/DxfSettingsForm.h"
#include "exchange/dialogs/DialogFields.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/gui/ProgramText.h"

namespace {

// The order is that of SymbolDxfFields::dimensions: UpdateData pairs row i with dimension i, so
// moving a name here without moving the dimension would label the wrong value.
constexpr const char* kDimensionNames[kSymbolDimensionCount] = {"&Placement",   "&Length",     "&Width",     "&Offset",
                                                                "&Base Height", "&Top Height", "&Top - Base"};
// The position is the button id and also the value held in justificationRadio, so 0 is "Auto
// Arrange" and 5 is "MC"; reordering would change what stored numbers mean.
constexpr const char* kJustifyNames[] = {"Auto Arrange", "TL", "ML", "BL", "TC", "MC", "BC", "TR", "MR", "BR"};

// Checks the button with this id and clears the others. An id that no button has leaves the whole
// group clear, and checkedId() then reads back as -1.
void CheckRadio(QButtonGroup* group, int id) {
  // An exclusive group cannot clear its last radio by itself.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

}  // namespace

CsymbolDxfSettings::CsymbolDxfSettings(CKOVDoc& doc, const std::string& name, QWidget* parent)
    : QDialog(parent), m_strSymbolName(name), m_doc(doc) {
  setWindowTitle("Symbol DXF Settings");

  m_pSymbolName = new QComboBox(this);
  m_pUseSettings = new QCheckBox("Use Settings", this);
  // Records a control for EnableSettings and hands it back, so the call can sit inside addWidget.
  // The symbol list, "Use Settings" and the two push buttons are left out on purpose: they must
  // stay usable while the settings are greyed.
  auto keep = [this](QWidget* w) {
    m_settingsControls.push_back(w);
    return w;
  };

  auto* dimensions = new QGroupBox("Select dimensions to write to DXF", this);
  auto* grid = new QGridLayout(dimensions);
  grid->addWidget(keep(new QLabel("Text Prefix", dimensions)), 0, 1);
  grid->addWidget(keep(new QLabel("Text Suffix", dimensions)), 0, 2);
  grid->addWidget(keep(new QLabel("Precision", dimensions)), 0, 3);
  for (int i = 0; i < kSymbolDimensionCount; ++i) {
    DimensionRow& row = m_rows[static_cast<std::size_t>(i)];
    row.write = new QCheckBox(kDimensionNames[i], dimensions);
    row.prefix = new QLineEdit(dimensions);
    row.prefix->setAlignment(Qt::AlignRight);
    row.suffix = new QLineEdit(dimensions);
    row.precision = new QLineEdit(dimensions);
    grid->addWidget(keep(row.write), i + 1, 0);
    grid->addWidget(keep(row.prefix), i + 1, 1);
    grid->addWidget(keep(row.suffix), i + 1, 2);
    grid->addWidget(keep(row.precision), i + 1, 3);
  }
  keep(dimensions);

  m_pSymbolText = new QCheckBox("Symbol Text", this);
  m_pText = new QLineEdit(this);
  m_pTextHeight = new QLineEdit(this);
  auto* heightLabel = new QLabel("Text Height", this);
  keep(m_pSymbolText);
  keep(m_pText);
  keep(m_pTextHeight);
  keep(heightLabel);

  auto* levels = new QGroupBox("Hts as Levels", this);
  auto* levelsRow = new QHBoxLayout(levels);
  m_pLevels = new QButtonGroup(this);
  for (const auto& [text, id] : {std::pair{"Yes", 0}, std::pair{"No", 1}}) {
    auto* radio = new QRadioButton(text, levels);
    m_pLevels->addButton(radio, id);
    levelsRow->addWidget(keep(radio));
  }
  keep(levels);

  auto* justify = new QGroupBox("Text Justify", this);
  auto* justifyGrid = new QGridLayout(justify);
  m_pJustify = new QButtonGroup(this);
  for (int i = 0; i < 10; ++i) {
    auto* radio = new QRadioButton(kJustifyNames[i], justify);
    m_pJustify->addButton(radio, i);
    // "Auto Arrange" spans the top row; the other nine fill the grid column by column, so that
    // each sits where it puts the text. For "MC", i = 5 gives row 1 + 4 % 3 = 2 and column 4 / 3 =
    // 1, the centre.
    if (i == 0)
      justifyGrid->addWidget(keep(radio), 0, 0, 1, 3);
    else
      justifyGrid->addWidget(keep(radio), 1 + (i - 1) % 3, (i - 1) / 3);
  }
  keep(justify);

  auto* offset = new QGroupBox("Text Placement Offset", this);
  auto* offsetGrid = new QGridLayout(offset);
  m_pOffsetX = new QLineEdit(offset);
  m_pOffsetY = new QLineEdit(offset);
  auto* xLabel = new QLabel("&X", offset);
  xLabel->setBuddy(m_pOffsetX);
  auto* yLabel = new QLabel("&Y", offset);
  yLabel->setBuddy(m_pOffsetY);
  offsetGrid->addWidget(keep(xLabel), 0, 0);
  offsetGrid->addWidget(keep(m_pOffsetX), 0, 1);
  offsetGrid->addWidget(keep(yLabel), 1, 0);
  offsetGrid->addWidget(keep(m_pOffsetY), 1, 1);
  keep(offset);

  m_pApply = new QPushButton("&Apply", this);
  m_pApply->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Symbol Name", this));
  top->addWidget(m_pSymbolName);
  top->addWidget(m_pUseSettings);
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(m_pSymbolText);
  textRow->addWidget(m_pText);
  textRow->addWidget(heightLabel);
  textRow->addWidget(m_pTextHeight);
  auto* groups = new QHBoxLayout;
  groups->addWidget(levels);
  groups->addWidget(justify);
  groups->addWidget(offset);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_pApply);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dimensions);
  layout->addLayout(textRow);
  layout->addLayout(groups);
  layout->addLayout(buttons);

  connect(m_pSymbolName, &QComboBox::currentIndexChanged, this, [this]() {
    if (!m_bLoading) OnSelchangeSymbolName();
  });
  // clicked comes only from the user, not from setChecked, so UpdateData(false) can set the box
  // without running OnUseSettings.
  connect(m_pUseSettings, &QCheckBox::clicked, this, &CsymbolDxfSettings::OnUseSettings);
  connect(m_pApply, &QPushButton::clicked, this, &CsymbolDxfSettings::OnApply);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Has to come last, since it fills controls created above.
  OnInitDialog();
}

void CsymbolDxfSettings::OnInitDialog() {
  // The list is sorted the way the user reads it: case aside.
  std::vector<QString> names;
  for (const CSymbol* symbol : m_doc.m_symbols) names.push_back(FromProgram(symbol->m_strName));
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // Filling an empty combo box makes its first item current and signals the change. Unguarded,
  // that would load the first symbol and overwrite m_strSymbolName before it is read below.
  m_bLoading = true;
  m_pSymbolName->clear();
  for (const QString& name : names) m_pSymbolName->addItem(name);
  const QString wanted = FromProgram(m_strSymbolName);
  // The first name that begins with the wanted one is selected, case aside. Sorting puts "Door"
  // ahead of "Door 2", so the full name wins over longer ones; with no match the index stays -1
  // and nothing is selected.
  int selected = -1;
  for (int i = 0; i < m_pSymbolName->count() && selected < 0; ++i)
    if (m_pSymbolName->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) selected = i;
  m_pSymbolName->setCurrentIndex(selected);
  m_bLoading = false;
  // The guard swallowed the selection signal, so the symbol is loaded directly.
  LoadSymbol(m_strSymbolName);
}

// Replaces m_fields and the controls together. An unknown name leaves m_pSymbol null and shows
// default fields with "&Apply" disabled.
void CsymbolDxfSettings::LoadSymbol(const std::string& name) {
  m_strSymbolName = name;
  const int index = m_doc.m_symbols.FindByName(name);
  m_pSymbol = index < 0 ? nullptr : m_doc.m_symbols.GetAt(index);
  m_fields = m_pSymbol != nullptr ? LoadSymbolDxfFields(*m_pSymbol) : SymbolDxfFields{};
  // Without a symbol there is nothing to apply to.
  m_pApply->setEnabled(m_pSymbol != nullptr);
  EnableSettings(m_fields.useSettings != 0);
  UpdateData(false);
}

void CsymbolDxfSettings::EnableSettings(bool enable) {
  for (QWidget* w : m_settingsControls) w->setEnabled(enable);
}

// When saving, returns false as soon as the precision of a row or the text height cannot be read,
// and m_fields then keeps its former values.
bool CsymbolDxfSettings::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    m_pUseSettings->setChecked(m_fields.useSettings != 0);
    for (int i = 0; i < kSymbolDimensionCount; ++i) {
      const SymbolDxfFields::Dimension& d = m_fields.dimensions[static_cast<std::size_t>(i)];
      const DimensionRow& row = m_rows[static_cast<std::size_t>(i)];
      row.write->setChecked(d.write);
      row.prefix->setText(FromProgram(d.prefix));
      row.suffix->setText(FromProgram(d.suffix));
      row.precision->setText(QString::number(d.precision));
    }
    m_pSymbolText->setChecked(m_fields.symbolText);
    m_pText->setText(FromProgram(m_fields.text));
    m_pTextHeight->setText(FromProgram(DoubleFieldText(m_fields.textHeight)));
    CheckRadio(m_pLevels, m_fields.heightsAsLevelsRadio);
    CheckRadio(m_pJustify, m_fields.justificationRadio);
    m_pOffsetX->setText(FromProgram(m_fields.offsetX));
    m_pOffsetY->setText(FromProgram(m_fields.offsetY));
    return true;
  }
  // Reading goes into a copy: if row 3 is refused, what rows 0 to 2 already gave is dropped with
  // it instead of leaving m_fields half updated.
  SymbolDxfFields read = m_fields;
  for (int i = 0; i < kSymbolDimensionCount; ++i) {
    const DimensionRow& row = m_rows[static_cast<std::size_t>(i)];
    SymbolDxfFields::Dimension& d = read.dimensions[static_cast<std::size_t>(i)];
    if (!ReadIntField(row.precision, d.precision)) return false;
    d.write = row.write->isChecked();
    d.prefix = ToProgram(row.prefix->text());
    d.suffix = ToProgram(row.suffix->text());
  }
  if (!ReadDoubleField(m_pTextHeight, read.textHeight)) return false;
  read.useSettings = m_pUseSettings->isChecked() ? 1 : 0;
  read.symbolText = m_pSymbolText->isChecked();
  read.text = ToProgram(m_pText->text());
  read.heightsAsLevelsRadio = m_pLevels->checkedId();
  read.justificationRadio = m_pJustify->checkedId();
  read.offsetX = ToProgram(m_pOffsetX->text());
  read.offsetY = ToProgram(m_pOffsetY->text());
  m_fields = read;
  return true;
}

void CsymbolDxfSettings::OnSelchangeSymbolName() {
  // What was typed for the previous symbol and not applied is dropped.
  LoadSymbol(ToProgram(m_pSymbolName->currentText()));
}

// Only the flag is taken over at once. Text typed in the other controls stays there while they are
// greyed, and UpdateData(true) reads it regardless of their state.
void CsymbolDxfSettings::OnUseSettings() {
  m_fields.useSettings = m_pUseSettings->isChecked() ? 1 : 0;
  EnableSettings(m_fields.useSettings != 0);
}

// Nothing reaches the symbol or its file unless every field was read. The null check matters even
// with the button disabled, because this method is public.
void CsymbolDxfSettings::OnApply() {
  if (m_pSymbol == nullptr || !UpdateData(true)) return;
  // The symbol must be updated first: the file is written from the symbol, not from m_fields.
  StoreSymbolDxfFields(m_fields, *m_pSymbol);
  WriteSymbolDxfFile(m_doc, *m_pSymbol);
}
