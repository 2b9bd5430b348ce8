/*
 * Runs the symbol manager box as a thin layer over m_form, which holds the values and makes the
 * decisions. The handlers share one cycle: ReadControls copies the widgets into the form, the form
 * acts, and WriteControls shows the result and redraws the preview. Reading must come first, or
 * the write would put older form values over edits that were not applied. DoModal fills the lists
 * before the first write, because that write looks up names in them. RunSymbolManager connects the
 * box to a view, whose look-ups, quick palette and gallery are refreshed after a successful Apply.
 */
#include "library/dialogs/SymbolManagerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/ViewShell.h"

namespace {

// The preview: the symbol inside a black square of (9, 9)-(84, 84).
constexpr int kPreviewSize = 93;
// The square is 75 wide and centred: 9 + 75 + 9 gives the 93 of the preview.
constexpr int kSquareFrom = 9;
constexpr int kSquareTo = 84;

// Ties a check box to its entry in the form's m_nChecks. The checks are indexed by field, while
// the default texts are indexed by row, so the two indexes must not be mixed.
struct Row {
  const char* label;
  SymbolField field;
};
// The rows of the box, top to bottom; each row's default text has the same position.
constexpr Row kRowFields[CSymbolManager::kRows] = {
    {"&Placement", kFieldPlacement}, {"&Length", kFieldLength},    {"&Width", kFieldWidth},
    {"&Offset", kFieldOffset},       {"&Base Height", kFieldBase}, {"&Top Height", kFieldTop},
};

QColor ToQColor(const Color& c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace

CSymbolManager::CSymbolManager(CSymbolArray& symbols, const CCategoryArray& layers, std::string folder, int meterType,
                               Hooks hooks, QWidget* parent)
    : CBaseDialog(IDD, parent), m_form(symbols, layers, std::move(folder), meterType), m_hooks(std::move(hooks)) {
  // The constructor only builds and connects the controls; their contents come in DoModal, once
  // the form has initialised.
  setWindowTitle("Symbol Manager");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QGridLayout();
  top->addWidget(new QLabel("Symbol", this), 0, 0);
  m_pSymbol = new QComboBox(this);
  m_pSymbol->setEditable(true);
  // Enter must not add the typed text as an entry; the entries come from FillSymbolBox.
  m_pSymbol->setInsertPolicy(QComboBox::NoInsert);
  // What is typed is the name, as typed: no completion picks another symbol.
  m_pSymbol->setCompleter(nullptr);
  SetControlId(m_pSymbol, IDC_SYMBOL);
  top->addWidget(m_pSymbol, 0, 1);
  m_pPreview = new QLabel(this);
  m_pPreview->setFixedSize(kPreviewSize, kPreviewSize);
  SetControlId(m_pPreview, IDC_PREVIEW);
  top->addWidget(m_pPreview, 1, 1);
  top->addWidget(new QLabel("Layer", this), 2, 0);
  m_pLayer = new QComboBox(this);
  m_pLayer->setPlaceholderText("Not Found");
  SetControlId(m_pLayer, IDC_LAYER);
  top->addWidget(m_pLayer, 2, 1);
  m_pColour = new QLineEdit(this);
  m_pColour->setReadOnly(true);
  m_pColour->setFixedWidth(40);
  m_pColour->setAutoFillBackground(true);
  SetControlId(m_pColour, IDC_COLOUR);
  top->addWidget(m_pColour, 2, 2);
  layout->addLayout(top);

  auto* rows = new QGridLayout();
  auto* defaultLabel = new QLabel("Default", this);
  rows->addWidget(defaultLabel, 0, 0);
  // The widgets gathered in m_codeGroup are enabled or disabled together in DoModal.
  m_codeGroup.push_back(defaultLabel);
  for (int i = 0; i < kRows; ++i) {
    auto* edit = new QLineEdit(this);
    // Control ids run on from the first row: Offset, row 3, has 1023 for its default text and 1013
    // for its check. The id blocks are ten apart, which bounds the number of rows.
    SetControlId(edit, IDC_DEFAULT_PLACEMENT + i);
    auto* arrow = new QLabel(">", this);
    auto* check = new QCheckBox(kRowFields[i].label, this);
    SetControlId(check, IDC_CHECK_PLACEMENT + i);
    // Grid row 0 holds the heading, so the fields start one row lower.
    rows->addWidget(edit, i + 1, 0);
    rows->addWidget(arrow, i + 1, 1);
    rows->addWidget(check, i + 1, 2);
    m_defaults[static_cast<std::size_t>(i)] = edit;
    m_checks[static_cast<std::size_t>(i)] = check;
    m_codeGroup.push_back(edit);
    m_codeGroup.push_back(arrow);
  }
  auto* codeLabel = new QLabel("&Disto Code", this);
  m_pDistoCode = new QLineEdit(this);
  codeLabel->setBuddy(m_pDistoCode);
  SetControlId(m_pDistoCode, IDC_DISTO_CODE);
  rows->addWidget(codeLabel, kRows + 1, 0);
  rows->addWidget(m_pDistoCode, kRows + 1, 2);
  m_pLengthAsWall = new QCheckBox("Length as &Wall", this);
  SetControlId(m_pLengthAsWall, IDC_LENGTH_AS_WALL);
  rows->addWidget(m_pLengthAsWall, kRows + 2, 2);
  m_codeGroup.insert(m_codeGroup.end(), {codeLabel, m_pDistoCode, m_pLengthAsWall});
  m_pQuick = new QCheckBox("&Quick Symbol", this);
  SetControlId(m_pQuick, IDC_QUICK);
  rows->addWidget(m_pQuick, kRows + 3, 2);
  layout->addLayout(rows);

  auto* buttons = new QHBoxLayout();
  auto* dxf = new QPushButton("D&XF Settings", this);
  SetControlId(dxf, IDC_DXF_SETTINGS);
  m_pApply = new QPushButton("&Apply", this);
  SetControlId(m_pApply, IDC_APPLY);
  auto* cancel = new QPushButton("&Cancel", this);
  SetControlId(cancel, IDC_CANCEL);
  for (QPushButton* button : {dxf, m_pApply, cancel}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  // activated and textEdited report the user's actions and not changes made by code, so
  // WriteControls does not set off these handlers again.
  connect(m_pSymbol, &QComboBox::activated, this, &CSymbolManager::OnSelectSymbol);
  connect(m_pSymbol->lineEdit(), &QLineEdit::textEdited, this, &CSymbolManager::OnEditSymbolName);
  connect(m_pLayer, &QComboBox::activated, this, &CSymbolManager::OnSelectLayer);
  connect(m_pApply, &QPushButton::clicked, this, &CSymbolManager::OnApply);
  connect(dxf, &QPushButton::clicked, this, &CSymbolManager::OnDxfSettings);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CSymbolManager::DoModal() {
  // The form must initialise before anything below, as the layer names, the symbol names and the
  // state of the code group are read from it.
  if (!m_form.OnInitDialog()) return false;
  {
    const QSignalBlocker block(m_pLayer);
    // The entries keep the form's order, because OnSelectLayer hands the bare index back to the
    // form.
    for (const std::string& name : m_form.m_layerNames) m_pLayer->addItem(FromProgram(name));
  }
  // The names must be in the box before WriteControls searches it for the current one.
  FillSymbolBox();
  for (QWidget* control : m_codeGroup) control->setEnabled(m_form.CodeGroupEnabled());
  WriteControls();
  exec();
  // True means that the box was shown, however it was closed; the result of exec() is not passed
  // on.
  return true;
}

void CSymbolManager::FillSymbolBox() {
  // Clearing and refilling changes the current entry, which must not look like a choice. The text
  // shown afterwards is put right by WriteControls.
  const QSignalBlocker block(m_pSymbol);
  m_pSymbol->clear();
  for (const std::string& name : m_form.m_symbolNames) m_pSymbol->addItem(FromProgram(name));
  // Sorting moves the entries away from their positions in m_symbolNames, so a box index is no
  // index into that list; OnSelectSymbol therefore passes the text.
  m_pSymbol->model()->sort(0);
}

// Leaves out the symbol name and the layer: those reach the form through their own handlers, and
// OnApply takes the name from the box itself.
void CSymbolManager::ReadControls() {
  for (int i = 0; i < kRows; ++i) {
    const auto row = static_cast<std::size_t>(i);
    // A row's check goes to the slot of its field, its default text to the slot of the row.
    m_form.m_nChecks[static_cast<std::size_t>(kRowFields[i].field)] = m_checks[row]->isChecked() ? 1 : 0;
    m_form.m_strDefaults[row] = ToProgram(m_defaults[row]->text());
  }
  m_form.m_strDistoCode = ToProgram(m_pDistoCode->text());
  m_form.m_bLengthAsWall = m_pLengthAsWall->isChecked() ? 1 : 0;
  m_form.m_bQuick = m_pQuick->isChecked() ? 1 : 0;
}

void CSymbolManager::WriteControls() {
  const QSignalBlocker blockSymbol(m_pSymbol);
  const QSignalBlocker blockLayer(m_pLayer);
  const QString name = FromProgram(m_form.m_strSymbolName);
  // Rewriting an equal text would only move the caret, so it is skipped.
  if (m_pSymbol->currentText() != name) {
    const int index = m_pSymbol->findText(name, Qt::MatchExactly);
    // The entry is selected before the text is set, because selecting replaces the text. A name
    // that is not in the list is shown as text alone.
    if (index >= 0) m_pSymbol->setCurrentIndex(index);
    m_pSymbol->setEditText(name);
  }
  for (int i = 0; i < kRows; ++i) {
    const auto row = static_cast<std::size_t>(i);
    m_checks[row]->setChecked(m_form.m_nChecks[static_cast<std::size_t>(kRowFields[i].field)] != 0);
    m_defaults[row]->setText(FromProgram(m_form.m_strDefaults[row]));
  }
  m_pDistoCode->setText(FromProgram(m_form.m_strDistoCode));
  m_pLengthAsWall->setChecked(m_form.m_bLengthAsWall != 0);
  m_pQuick->setChecked(m_form.m_bQuick != 0);

  // "Not Found": no entry of the layer box, its placeholder shows.
  m_pLayer->setCurrentIndex(m_pLayer->findText(FromProgram(m_form.m_strLayerName), Qt::MatchExactly));
  m_pColour->setText(QString::number(m_form.m_nColour));
  QColor swatch(Qt::black);
  // Layer colours 1 to 6 have a swatch. Any other number, or a missing colour table, leaves the
  // field black, though the number is still shown.
  if (m_hooks.colours != nullptr && m_form.m_nColour >= 1 && m_form.m_nColour <= 6)
    swatch = ToQColor((*m_hooks.colours)[static_cast<std::size_t>(LayerSwatchEntry(m_form.m_nColour))]);
  QPalette colours = m_pColour->palette();
  colours.setColor(QPalette::Base, swatch);
  colours.setColor(QPalette::Window, swatch);
  // The digits contrast with the swatch: on black, lightness 0, they are white.
  colours.setColor(QPalette::Text, swatch.lightness() < 128 ? Qt::white : Qt::black);
  m_pColour->setPalette(colours);
  DrawPreview();
}

// Redraws the whole preview into m_preview and then shows a copy of it in the label. With no
// symbol to show, or a layout that says not to draw, the black square stays empty.
void CSymbolManager::DrawPreview() {
  m_preview = QImage(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
  m_preview.fill(palette().color(QPalette::Window));
  {
    // The inner block ends the drawing context before the image is converted to a pixmap.
    QtDrawingContext dc(m_preview);
    const Brush black{BrushStyle::solid, Color{0, 0, 0}, 0};
    const Brush previousBrush = dc.SelectBrush(black);
    dc.Rectangle(kSquareFrom, kSquareFrom, kSquareTo, kSquareTo);
    // The earlier brush is put back so that the symbol does not start out with the black fill.
    dc.SelectBrush(previousBrush);
    if (CSymbol* symbol = m_form.ShownSymbol()) {
      const SymbolPreviewLayout layout = PreviewLayoutOf(*symbol);
      if (layout.draw) {
        // Inside the square only: a drawing that reaches beyond its default size stays there.
        dc.SetClipPolygon(
            {{kSquareFrom, kSquareFrom}, {kSquareTo, kSquareFrom}, {kSquareTo, kSquareTo}, {kSquareFrom, kSquareTo}});
        symbol->DrawTracking(dc, layout.scale, layout.originX, layout.originY, 0, 0.0);
        dc.ClearClip();
      }
    }
  }
  m_pPreview->setPixmap(QPixmap::fromImage(m_preview));
}

void CSymbolManager::OnSelectSymbol(int index) {
  // An index of -1 stands for no entry and has no text to look up.
  if (index < 0) return;
  ReadControls();
  m_form.OnSelectSymbol(ToProgram(m_pSymbol->itemText(index)));
  WriteControls();
}

void CSymbolManager::OnEditSymbolName(const QString& text) {
  ReadControls();
  m_form.OnEditSymbolName(ToProgram(text));
  // The box shows names in upper case; the caret stays at the end of what is typed.
  const QString upper = FromProgram(m_form.m_strSymbolName);
  // The form's version of the name replaces the typed one only where they differ.
  if (text != upper) {
    const QSignalBlocker block(m_pSymbol);
    m_pSymbol->setEditText(upper);
  }
  WriteControls();
  m_pSymbol->lineEdit()->setCursorPosition(static_cast<int>(m_pSymbol->currentText().size()));
}

void CSymbolManager::OnSelectLayer(int index) {
  // Picking up the other fields first keeps their unapplied edits through the WriteControls below.
  ReadControls();
  m_form.OnSelectLayer(index);
  WriteControls();
}

void CSymbolManager::OnApply() {
  ReadControls();
  // ReadControls does not fetch the name, so it is taken from the box here, in upper case, before
  // the form applies.
  m_form.m_strSymbolName = UpperCp1252(ToProgram(m_pSymbol->currentText()));
  switch (m_form.OnApply()) {
    case SymbolManagerForm::ApplyResult::created:
      // A new symbol's name has to be in the list before WriteControls can select it; from there
      // on the case is the same as a rewritten symbol.
      FillSymbolBox();
      [[fallthrough]];
    case SymbolManagerForm::ApplyResult::written:
      WriteControls();
      // The hook runs last, when form and controls already agree, and it may be unset.
      if (m_hooks.applied) m_hooks.applied(m_form);
      break;
    case SymbolManagerForm::ApplyResult::notWritten:
    case SymbolManagerForm::ApplyResult::nothing:
      // The edits stay in the controls for another try.
      break;
  }
}

void CSymbolManager::OnDxfSettings() {
  const std::string name = UpperCp1252(ToProgram(m_pSymbol->currentText()));
  // Does nothing when no hook is set or the form finds no symbol under its name.
  if (m_hooks.dxfSettings && m_form.NamedSymbol() != nullptr) m_hooks.dxfSettings(name);
}

void RunSymbolManager(CKOVView& view, const std::string& folder, QWidget* parent,
                      std::function<void(const std::string& name)> dxfSettings) {
  CKOVDoc* doc = view.GetDocument();
  if (doc == nullptr) return;
  // A view without a meter link gives the meter type -1.
  LaserMeterLink* meter = view.Shell().LaserMeter();
  CSymbolManager::Hooks hooks;
  hooks.dxfSettings = std::move(dxfSettings);
  hooks.colours = &view.Colours();
  // The captured view and document must stay alive while the box runs; it is a local object and
  // modal, so it is gone when this function returns.
  hooks.applied = [&view, doc](const SymbolManagerForm& form) {
    RebuildSymbolCodeLookUps(doc->m_symbols, view.m_symbolLookUps);
    // The palette is reloaded only when the quick setting changed and its pane is open; the code
    // look-ups and the gallery are refreshed on each call.
    if (form.QuickChanged() && IsPaneOpen(view.m_panes.quickSymbol)) {
      view.m_panes.quickSymbol->LoadSymbols();
      if (QWidget* window = view.m_panes.quickSymbol->Window()) window->update();
    }
    view.UpdateSymbolGallery();
  };
  CSymbolManager box(doc->m_symbols, doc->m_layers, folder, meter != nullptr ? meter->MeterType() : -1,
                     std::move(hooks), parent);
  box.DoModal();
}
