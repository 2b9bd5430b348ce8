/*
 * Builds the window of the symbol placement pane and ties its controls to the form behind it. What
 * the user types goes from a signal handler into the form's stored text and then to OnFieldEdited;
 * what the form writes comes back through SetControlText, which raises m_bWriting so that the
 * handlers ignore the echo. The map m_controls, filled by BuildWindow, links the ids to the
 * widgets. Opened prepares the form and sets the first preview, and Close has the form keep or
 * drop the preview before it destroys the window.
 */
#include "library/dialogs/NewSymbolDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdio>

#include "instruments/dialogs/FocusEditCtrl.h"
#include "library/dialogs/SymbolPickerDlg.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Symbol.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/ViewShell.h"

namespace {

using namespace SymbolPaneId;

// The window: its close box and Esc cancel the pane; Ctrl+R, Ctrl+Z and Ctrl+W zoom the view to
// the room, the plan and the wall, and the wheel over the pane zooms the view.
class NewSymbolWindow : public CBaseDialog {
 public:
  NewSymbolWindow(CKOVView* view, std::function<void()> onCancel)
      : CBaseDialog(190, nullptr), m_pView(view), m_onCancel(std::move(onCancel)) {}

  // The base class's reject is not called; the callback, Close(false), cancels the form and
  // destroys the window itself.
  void reject() override {
    if (m_onCancel) m_onCancel();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (m_pView != nullptr && event->modifiers() == Qt::ControlModifier) {
      const int kind = event->key() == Qt::Key_R   ? 2
                       : event->key() == Qt::Key_Z ? 1
                       : event->key() == Qt::Key_W ? 4
                                                   : 0;
      if (kind != 0) {
        m_pView->ZoomTo(kind);
        m_pView->InvalidateAll();
        return;
      }
    }
    CBaseDialog::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    CKOVDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
    if (doc == nullptr) return;
    // m_nPendingWheel carries part of a notch from event to event: at a scale of 10, a first delta
    // of 60 changes nothing and a second one gives 14.
    const double scale = SymbolPaneWheelScale(doc->m_dScale, event->angleDelta().y(), m_nPendingWheel);
    if (scale != doc->m_dScale) {
      m_pView->SetZoom(scale);
      m_pView->InvalidateAll();
      doc->SetViewModified();
    }
    event->accept();
  }

 private:
  CKOVView* m_pView;
  std::function<void()> m_onCancel;
  int m_nPendingWheel = 0;
};

// Left-aligned in 8 characters with three decimals: 2.5 becomes "2.500" followed by three spaces.
std::string ReadingText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%-8.3lf", value);
  return text;
}

}  // namespace

QWidget* CNewSymbolDlg::BuildWindow() {
  m_controls.clear();
  auto* dialog = new NewSymbolWindow(View(), [this] { Close(false); });
  m_pDialog = dialog;
  dialog->setObjectName(QString("pane%1").arg(TemplateId()));
  dialog->setWindowTitle(FromProgram(Caption()));
  auto* layout = new QVBoxLayout(dialog);
  auto* caption = new QLabel(FromProgram(Caption()), dialog);
  caption->setObjectName("caption");
  layout->addWidget(caption);

  // A control missing from the map is out of the form's reach: SetControlText, EnableControl and
  // FocusControl skip an id they don't find there.
  auto remember = [this](QWidget* control, int id) {
    SetControlId(control, id);
    m_controls[id] = control;
    return control;
  };

  // The symbol box: chosen by name, typed names upper-cased; "..." opens the picker.
  auto* symbolRow = new QHBoxLayout;
  auto* box = new QComboBox(dialog);
  box->setEditable(true);
  remember(box, kSymbolBox);
  if (CKOVDoc* doc = Document())
    for (const CSymbol* symbol : doc->m_symbols) box->addItem(FromProgram(symbol->m_strName));
  // textEdited fires for typing only, so the setText inside does not call this again; setText
  // moves the caret to the end, hence the caret is put back.
  QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box](const QString& text) {
    if (text != text.toUpper()) {
      const int caret = box->lineEdit()->cursorPosition();
      box->lineEdit()->setText(text.toUpper());
      box->lineEdit()->setCursorPosition(caret);
    }
  });
  QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [this] { OnSymbolBoxLeft(); });
  QObject::connect(box, &QComboBox::activated, box, [this, box](int index) {
    if (m_bWriting) return;
    // The call by class name stores the text in the form only; the override would write it back to
    // the box.
    NewSymbolForm::SetControlText(kSymbolBox, ToProgram(box->itemText(index)));
    ChooseSymbol(ToProgram(box->itemText(index)));
    OnFieldEdited(kSymbolBox);
  });
  symbolRow->addWidget(box, 1);
  auto* picker = new QPushButton("...", dialog);
  remember(picker, kPicker);
  QObject::connect(picker, &QPushButton::clicked, picker, [this] { OnPicker(); });
  symbolRow->addWidget(picker);
  layout->addLayout(symbolRow);

  // The six distance fields.
  auto* grid = new QGridLayout;
  const std::pair<int, const char*> fields[] = {{kPlacement, "P->"}, {kLength, "L->"}, {kWidth, "W->"},
                                                {kOffset, "O->"},    {kBase, "B->"},   {kTop, "T->"}};
  int row = 0;
  for (const auto& [id, label] : fields) {
    auto* edit = new CFocusEditCtrl(dialog);
    edit->m_bZeroKey = 1;
    remember(edit, id);
    grid->addWidget(new QLabel(label, dialog), row, 0);
    grid->addWidget(edit, row, 1);
    const int fieldId = id;
    // textChanged, unlike textEdited, also reports text set by code, so a value put straight into
    // the field is handled like typing; the pane's own writes are held off by m_bWriting.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [this, fieldId](const QString& text) { OnDistanceText(fieldId, text); });
    // The signal covers the whole application, so each field picks out its own gain of focus; with
    // the edit as context the connection ends with it.
    QObject::connect(qApp, &QApplication::focusChanged, edit, [this, edit, fieldId](QWidget*, QWidget* now) {
      if (now != edit) return;
      focusedField = fieldId;
      if (m_pDialog != nullptr) m_pDialog->SetRememberedControl(fieldId);
    });
    ++row;
  }
  auto* floorLabel = new QLabel("FL:", dialog);
  auto* floor = new QLineEdit(dialog);
  remember(floor, kFloorLevel);
  QObject::connect(floor, &QLineEdit::textEdited, floor,
                   [this](const QString& text) { NewSymbolForm::SetControlText(kFloorLevel, ToProgram(text)); });
  auto* floorRoom = new QPushButton("FM", dialog);
  remember(floorRoom, kFloorRoom);
  QObject::connect(floorRoom, &QPushButton::clicked, floorRoom, [this] { OnFloorRoom(); });
  grid->addWidget(floorLabel, row, 0);
  grid->addWidget(floor, row, 1);
  grid->addWidget(floorRoom, row, 2);
  layout->addLayout(grid);

  // The wall: "<", "o---o" between "Ref" and "Wall", ">".
  auto* wallRow = new QHBoxLayout;
  auto button = [&](int id, const char* text, std::function<void()> action, QBoxLayout* into) {
    auto* b = new QPushButton(text, dialog);
    // An auto-default button takes Enter while it has the focus; with this off, Enter goes to Add,
    // the default button.
    b->setAutoDefault(false);
    remember(b, id);
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    into->addWidget(b);
    return b;
  };
  button(
      kPreviousWall, "<", [this] { OnStepWall(-1); }, wallRow);
  wallRow->addWidget(new QLabel("Ref", dialog));
  button(
      kWallOrVertex, "o---o", [this] { OnWallOrVertex(); }, wallRow);
  wallRow->addWidget(new QLabel("Wall", dialog));
  button(
      kNextWall, ">", [this] { OnStepWall(1); }, wallRow);
  layout->addLayout(wallRow);

  auto* buttons = new QHBoxLayout;
  QPushButton* add = button(
      kAdd, editFlag == 1 ? "Edit" : "Add",
      [this] {
        const std::size_t before = OwnPlacements().size();
        OnAdd();
        // A committed placement is news for the panes that listen (the tile grid).
        if (editFlag == 0 && OwnPlacements().size() > before && View() != nullptr)
          View()->m_callbacks.FireSymbolAdded(lastUsedName, 0);
      },
      buttons);
  add->setDefault(true);
  button(
      kUndo, "&Undo", [this] { OnUndo(); }, buttons);
  button(
      kDelete, "&Delete",
      [this] {
        const std::size_t before = OwnPlacements().size();
        // Read before OnDelete, since the symbol may be gone after it.
        const std::string name = placedSymbol != nullptr ? placedSymbol->m_strName : symbolName;
        OnDelete();
        if (OwnPlacements().size() < before && View() != nullptr) View()->m_callbacks.FireSymbolRemoved(name);
      },
      buttons);
  button(
      kExtra, "&Extra ", [this] { OnExtra(); }, buttons);
  button(
      kBlank, "0", [this] { OnBlank(); }, buttons);
  layout->addLayout(buttons);
  auto* closeRow = new QHBoxLayout;
  auto* hold = new QCheckBox("&Hold", dialog);
  remember(hold, kHold);
  QObject::connect(hold, &QCheckBox::toggled, hold, [this](bool on) { holdFlag = on ? 1 : 0; });
  closeRow->addWidget(hold);
  button(
      kOk, "OK", [this] { Close(true); }, closeRow);
  button(
      2, "Cancel", [this] { Close(false); }, closeRow);
  layout->addLayout(closeRow);
  m_controls[kDelete]->setVisible(editFlag == 1);
  m_controls[kUndo]->setVisible(editFlag == 0);

  // What the form holds already shows.
  for (const auto& [id, control] : m_controls) {
    // A button keeps its own name unless the form renamed it (Add becomes Edit or Apply).
    if (qobject_cast<QPushButton*>(control) == nullptr || !ControlText(id).empty()) SetControlText(id, ControlText(id));
    // Enabling done before the window existed reached the form alone, so it is carried over here.
    control->setEnabled(IsControlEnabled(id));
  }
  dialog->resize(dialog->sizeHint().width(), StoredHeight());
  return dialog;
}

void CNewSymbolDlg::Opened(const std::string& lastUsedName) {
  PrepareOpening(lastUsedName);
  if (m_pDialog != nullptr) {
    m_controls[kDelete]->setVisible(editFlag == 1);
    m_controls[kUndo]->setVisible(editFlag == 0);
  }
  // The first preview stands on the wall the view chose.
  if (editFlag == 0 && RegionWithWall(false) != nullptr) OnApplySymbol();
  if (editFlag == 0) FocusControl(kSymbolBox, true);
}

void CNewSymbolDlg::SetCaption(const std::string& caption) {
  NewSymbolPane::SetCaption(caption);
  if (m_pDialog != nullptr)
    if (auto* label = m_pDialog->findChild<QLabel*>("caption")) label->setText(FromProgram(caption));
}

// The form's copy is written first and even without a window, so BuildWindow can show it later.
void CNewSymbolDlg::SetControlText(int id, const std::string& text) {
  NewSymbolForm::SetControlText(id, text);
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return;
  // The former value is restored rather than false, so a write nested in another does not let the
  // handlers loose too early.
  const bool writing = m_bWriting;
  m_bWriting = true;
  if (auto* edit = qobject_cast<QLineEdit*>(it->second)) {
    // Equal text is left alone, which keeps the caret and selection where they are.
    if (edit->text() != FromProgram(text)) edit->setText(FromProgram(text));
  } else if (auto* box = qobject_cast<QComboBox*>(it->second)) {
    box->setCurrentText(FromProgram(text));
  } else if (auto* pushButton = qobject_cast<QPushButton*>(it->second)) {
    pushButton->setText(FromProgram(text));
  }
  m_bWriting = writing;
}

void CNewSymbolDlg::EnableControl(int id, bool enable) {
  NewSymbolForm::EnableControl(id, enable);
  auto it = m_controls.find(id);
  if (it != m_controls.end()) it->second->setEnabled(enable);
}

void CNewSymbolDlg::FocusControl(int id, bool selectText) {
  NewSymbolPane::FocusControl(id, selectText);
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return;
  it->second->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(it->second); edit != nullptr && selectText) edit->selectAll();
  if (auto* box = qobject_cast<QComboBox*>(it->second); box != nullptr && selectText) box->lineEdit()->selectAll();
}

// Handles the text of a distance field after each change. A step sign moves the wall, a letter
// starts a measurement, and other text goes to the form as it is; each write back uses
// SetControlText, so it does not come in here again.
void CNewSymbolDlg::OnDistanceText(int id, const QString& typed) {
  if (m_bWriting) return;
  std::string text = ToProgram(typed);
  // '>' and '<' typed in a field step the wall.
  for (char step : {'>', '<'})
    if (text.find(step) != std::string::npos) {
      // "12>" leaves "12" in the field and steps to the next wall.
      std::erase(text, step);
      SetControlText(id, text);
      OnStepWall(step == '>' ? 1 : -1);
      return;
    }
  NewSymbolForm::SetControlText(id, text);
  LaserMeterLink* meter = View() != nullptr ? View()->Shell().LaserMeter() : nullptr;
  switch (SymbolFieldActionOf(id, text)) {
    case SymbolFieldAction::bufferedReading: {
      double value = 0.0;
      const bool taken = View() != nullptr && View()->TakeBufferedReading(value);
      SetControlText(id, taken ? ReadingText(value) : "0.0");
      OnFieldEdited(id);
      // Without a reading the field holds 0.0 and the focus is not moved on.
      if (!taken) return;
      // Top is the last of the six fields, so the focus stays there instead of moving on.
      if (id == kTop) {
        if (m_pDialog != nullptr) m_pDialog->SetRememberedControl(kTop);
      } else {
        PressTab();
      }
      return;
    }
    case SymbolFieldAction::measure: {
      // The meters that send by themselves fill the field through its own listening.
      if (meter == nullptr || SendsReadingsItself(meter->MeterType())) return;
      const double value = meter->MeasureDistance();
      // Zero or less counts as no measurement and leaves the field as it is.
      if (value <= 0.0) return;
      SetControlText(id, ReadingText(value));
      // PressTab goes to the focused control, so this field must have the focus before it.
      FocusControl(id);
      OnFieldEdited(id);
      PressTab();
      return;
    }
    case SymbolFieldAction::stationM:
    case SymbolFieldAction::stationI:
      if (View() != nullptr)
        PostMessageTo(View(), WM_KEYDOWN, SymbolFieldActionOf(id, text) == SymbolFieldAction::stationM ? 'M' : 'I', 0);
      return;
    case SymbolFieldAction::none:
      OnFieldEdited(id);
      return;
  }
}

void CNewSymbolDlg::OnSymbolBoxLeft() {
  if (m_bWriting) return;
  auto it = m_controls.find(kSymbolBox);
  if (it == m_controls.end()) return;
  const std::string text = ToProgram(static_cast<QComboBox*>(it->second)->currentText());
  NewSymbolForm::SetControlText(kSymbolBox, text);
  // The view sets this before it writes a measured point; the focus goes back to where it was,
  // once, and the symbol is not chosen again.
  if (returnFocus == 1) {
    returnFocus = 0;
    if (m_pDialog != nullptr) m_pDialog->RestoreFocus();
    return;
  }
  // editingFinished comes on Enter and on leaving the box; choosing an unchanged name again could
  // replace typed distances by last-used ones.
  if (text == committedName) return;
  ChooseSymbol(text);
  OnFieldEdited(kSymbolBox);
}

void CNewSymbolDlg::OnPicker() {
  CKOVDoc* doc = Document();
  if (doc == nullptr) return;
  std::string chosen = symbolName;
  if (RunSymbolPicker(m_pDialog, doc->m_symbols, chosen)) {
    ChooseSymbol(chosen);
    FocusControl(kPlacement);
  }
  OnFieldEdited(kPicker);
}

void CNewSymbolDlg::Close(bool ok) {
  if (ok) {
    // The form deals with the preview while the window still stands; listeners are told of an OK
    // in add mode only.
    OnOK();
    if (editFlag == 0 && View() != nullptr) View()->m_callbacks.FireSymbolAdded(lastUsedName, 0);
  } else {
    OnCancel();
  }
  PostClosed(2);
  DestroyWindow();
}

// Moves on to the next field as if Tab were pressed. The key is posted, not sent, so the running
// handler ends before the focus moves; the event queue owns and deletes the event. While no widget
// of the program has the focus, the one the dialog would focus takes the key.
void CNewSymbolDlg::PressTab() {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr && m_pDialog != nullptr) target = m_pDialog->focusWidget();
  if (target == nullptr) return;
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}
