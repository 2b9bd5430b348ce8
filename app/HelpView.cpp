#include "app/HelpView.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/KOVApp.h"
#include "app/RibbonGalleries.h"
#include "app/SplitterFrame.h"
#include "model/ColourScheme.h"
#include "model/KOVDoc.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"

namespace {

struct KeyButton {
  int id;
  const char* caption;
  int row, column;
};

constexpr KeyButton kButtons[] = {
    {1069, "7", 0, 0},      {1070, "8", 0, 1},     {1071, "9", 0, 2},      {1066, "4", 1, 0},
    {1067, "5", 1, 1},      {1068, "6", 1, 2},     {1063, "1", 2, 0},      {1064, "2", 2, 1},
    {1065, "3", 2, 2},      {1062, "0", 3, 0},     {1072, ".", 3, 1},      {1077, "+/-", 3, 2},
    {1074, "<-", 4, 0},     {1075, "CLR", 4, 1},   {1079, "Tab", 4, 2},    {1073, "Back Space", 5, 0},
    {1076, "Escape", 6, 0}, {1061, "Enter", 7, 0}, {1060, "Ctrl X", 8, 0},
};

// The key a keypad button sends to a pane (WM_KEYDOWN with lParam 2).
int PaneKeyOf(int id) {
  if (id >= 1062 && id <= 1071) return '0' + (id - 1062);
  switch (id) {
    case 1072:
      return '.';
    case 1077:
      return 45;
    case 1074:
      return VK_BACK;
    case 1075:
      return 0;
  }
  return -1;
}

QString ToCss(const Color& c) {
  return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// The lines the mode field holds, and the fewest the prompt field keeps. The prompt takes all the
// height the pane has beyond its other fields and the keypad (the longest prompts wrap to ten
// lines in the narrow pane), so that the keypad stays at the foot of the pane and never moves
// under a pen or finger as the prompt changes, while a small screen still shows the whole pane.
constexpr int kModeLines = 2;
constexpr int kPromptMinimumLines = 4;

// A status field: framed like an edit, a number of lines tall, its text wrapped to the pane's
// width.
QLabel* MakeStatusField(QWidget* parent, const char* id, int lines) {
  auto* field = new QLabel(parent);
  field->setObjectName(id);
  field->setTextFormat(Qt::PlainText);
  field->setWordWrap(true);
  field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  field->setFrameShape(QFrame::StyledPanel);
  field->setFrameShadow(QFrame::Sunken);
  field->setMargin(2);
  field->setAutoFillBackground(true);
  const int frame = 2 * (field->frameWidth() + field->margin());
  field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + frame + 2);
  field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return field;
}

// The program's texts end their lines with "\r\n"; a label breaks at '\n'.
QString AsLines(const QString& text) {
  QString lines = text;
  lines.replace("\r\n", "\n");
  lines.replace('\r', '\n');
  return lines;
}

}  // namespace

namespace {
CHelpView* g_helpView = nullptr;
}

CHelpView* GetHelpView() {
  return g_helpView;
}

void SetHelpView(CHelpView* pane) {
  g_helpView = pane;
}

void ActivateMainView() {
  if (CKOVView* view = GetMainView()) view->setFocus();
}

CHelpView::CHelpView(CSplitterFrame* frame, QWidget* parent) : QWidget(parent), m_pFrame(frame) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  m_pMode = MakeStatusField(this, "1028", kModeLines);
  m_pPrompt = MakeStatusField(this, "1027", kPromptMinimumLines);
  m_pPrompt->setMaximumHeight(QWIDGETSIZE_MAX);
  m_pPrompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  m_pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_pCoordinates = new QLineEdit(this);
  m_pCoordinates->setObjectName("1029");
  m_pCoordinates->setReadOnly(true);
  QWidget* const statusFields[] = {m_pMode, m_pPrompt, m_pCoordinates};
  for (QWidget* status : statusFields) {
    status->setFocusPolicy(Qt::NoFocus);  // the status fields never keep the keyboard
    layout->addWidget(status, status == m_pPrompt ? 1 : 0);
  }
  layout->addWidget(new QLabel("Layer", this));
  m_pLayers = new QComboBox(this);
  m_pLayers->setObjectName("1035");
  layout->addWidget(m_pLayers);
  m_pEntry = new QLineEdit(this);
  m_pEntry->setObjectName("1308");
  layout->addWidget(m_pEntry);

  auto* grid = new QGridLayout;
  for (const KeyButton& b : kButtons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(QString::number(b.id));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(34);
    const int span = b.row >= 5 ? 3 : 1;
    grid->addWidget(button, b.row, b.column, 1, span);
    m_buttons[b.id] = button;
    connect(button, &QPushButton::clicked, this, [this, id = b.id] { PressKey(id); });
  }
  layout->addLayout(grid);

  connect(m_pLayers, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { OnLayerChosen(index); });
  setMinimumWidth(110);
  ApplyColours();
}

void CHelpView::SetModeText(const QString& text) {
  m_pMode->setText(AsLines(text));
}
void CHelpView::SetPromptText(const QString& text) {
  m_pPrompt->setText(AsLines(text));
}
QString CHelpView::ModeText() const {
  return m_pMode->text();
}
QString CHelpView::PromptText() const {
  return m_pPrompt->text();
}
void CHelpView::SetCoordinatesText(const QString& text) {
  m_pCoordinates->setText(text);
}
QString CHelpView::EntryText() const {
  return m_pEntry->text();
}
void CHelpView::SetEntryText(const QString& text) {
  m_pEntry->setText(text);
}

QPushButton* CHelpView::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

bool CHelpView::RouteToPane(int key) {
  CDialogPane* last = m_pFrame != nullptr ? m_pFrame->m_pLastShownPane : nullptr;
  if (last != nullptr && last->isVisible() && last->Dialog() != nullptr) {
    PostMessageTo(last->Dialog(), WM_KEYDOWN, static_cast<std::uintptr_t>(key), 2);
    return true;
  }
  CDialogPane* calculator = m_pFrame != nullptr ? m_pFrame->m_pCalculatorPane : nullptr;
  if (calculator != nullptr && calculator->isVisible() && calculator->Dialog() != nullptr) {
    PostMessageTo(calculator->Dialog(), WM_KEYDOWN, static_cast<std::uintptr_t>(key), 2);
    return true;
  }
  CKOVView* view = GetMainView();
  if (view != nullptr && view->ActiveDialog() != nullptr) {
    PostMessageTo(view->ActiveDialog(), WM_KEYDOWN, static_cast<std::uintptr_t>(key), 2);
    return true;
  }
  return false;
}

void CHelpView::SynthesiseForView(int key, bool control) {
  CKOVView* view = GetMainView();
  if (view == nullptr) return;
  view->setFocus();
  const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(view, &press);
  QApplication::sendEvent(view, &release);
}

void CHelpView::EndTyping() {
  m_bTyping = false;
  ApplyColours();
}

void CHelpView::PressKey(int id) {
  const int paneKey = PaneKeyOf(id);
  if (paneKey >= 0) {
    if (!RouteToPane(paneKey)) {
      m_bTyping = true;
      QString text = m_pEntry->text();
      if (id >= 1062 && id <= 1071) {
        text += QChar('0' + (id - 1062));
      } else if (id == 1072) {
        text += '.';
      } else if (id == 1077) {
        text = text.startsWith('-') ? text.mid(1) : "-" + text;
      } else if (id == 1074) {
        text.chop(1);
      } else if (id == 1075) {
        text.clear();
      }
      m_pEntry->setText(text);
      ApplyColours();
    }
  } else {
    CDialogPane* last = m_pFrame != nullptr ? m_pFrame->m_pLastShownPane : nullptr;
    CDialogPane* calculator = m_pFrame != nullptr ? m_pFrame->m_pCalculatorPane : nullptr;
    switch (id) {
      case 1073:  // Back Space goes to the view
        SynthesiseForView(Qt::Key_Backspace);
        break;
      case 1076:  // Escape closes the visible pane, else goes to the view
        if (last != nullptr && last->isVisible()) {
          last->close();
        } else if (calculator != nullptr && calculator->isVisible()) {
          calculator->close();
        } else {
          SynthesiseForView(Qt::Key_Escape);
          EndTyping();
        }
        break;
      case 1079:  // Tab moves the pane's dialog to its next control
        if (last != nullptr && last->isVisible() && last->Dialog() != nullptr) {
          if (auto* dialog = qobject_cast<CBaseDialog*>(last->Dialog())) {
            dialog->RestoreFocus();
            // The pane keeps the keyboard: the focus just moved inside it.
            return;
          }
          PostMessageTo(last->Dialog(), WM_KEYDOWN, VK_TAB, 0);
        }
        break;
      case 1061:  // Enter: the pane's own code, Tab for the calculator, else the view
        if (last != nullptr && last->isVisible() && last->Dialog() != nullptr) {
          PostMessageTo(last->Dialog(), WM_KEYDOWN, static_cast<std::uintptr_t>(kKeypadEnter), 2);
        } else if (calculator != nullptr && calculator->isVisible() && calculator->Dialog() != nullptr) {
          PostMessageTo(calculator->Dialog(), WM_KEYDOWN, VK_TAB, 2);
        } else {
          SynthesiseForView(Qt::Key_Return);
          EndTyping();
        }
        break;
      case 1060:  // Ctrl+X always goes to the view
        SynthesiseForView(Qt::Key_X, true);
        EndTyping();
        break;
    }
  }
  ActivateMainView();
}

void CHelpView::RequestLayerRefill(bool selectLast) {
  m_bRefillLayers = true;
  m_bSelectLastLayer = selectLast;
  update();
}

void CHelpView::RefillLayers() {
  CKOVView* view = GetMainView();
  CKOVDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  m_bRefilling = true;
  m_pLayers->clear();
  if (doc != nullptr) {
    doc->m_layers.AddCategory("GRID", 4);
    doc->m_layers.AddCategory("CEILING_HEIGHTS_FALSE", 4);
    doc->m_layers.AddCategory("ROOM_NAME", 5);
    doc->m_layers.AddCategory("FLOOR_COVERING", 5);
    doc->m_layers.SortByName();
    for (const CCategory* layer : doc->m_layers) m_pLayers->addItem(FromProgram(layer->m_strName));
  }
  m_bRefilling = false;
  if (m_bSelectLastLayer && m_pLayers->count() > 0) {
    m_nSelectedLayer = m_pLayers->count() - 1;
    m_pLayers->setCurrentIndex(m_nSelectedLayer);
  } else if (doc != nullptr && !doc->m_layers.IsEmpty() && GetApp() != nullptr) {
    SetLayerSelection(GetApp()->m_WallLayer);
  }
  m_bRefillLayers = false;
  m_bSelectLastLayer = false;
  ShowLayerSwatches();
  ApplyColours();
}

void CHelpView::SetLayerSelection(const QString& name) {
  CKOVView* view = GetMainView();
  CKOVDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc != nullptr) m_nSelectedLayer = doc->m_layers.FindIndexByName(ToProgram(name));
  if (m_pFrame != nullptr && m_pFrame->Ribbon() != nullptr)
    SelectLayerInGalleries(*m_pFrame->Ribbon(), m_nSelectedLayer);
  const int entry = m_pLayers->findText(name);
  m_pLayers->setCurrentIndex(entry >= 0 ? entry : m_pLayers->findText("0"));
  ApplyColours();
}

void CHelpView::OnLayerChosen(int index) {
  if (m_bRefilling || index < 0) return;
  m_nSelectedLayer = index;
  CKOVApp* app = GetApp();
  CKOVView* view = GetMainView();
  CKOVDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  const QString name = m_pLayers->itemText(index);
  if (view != nullptr && view->WallLengthPaneOpen()) {
    // The selected wall of the current region takes the layer, when there is one.
    CRegion* region = view->GetCurrentRegion();
    if (region != nullptr && doc != nullptr && index < doc->m_layers.GetSize()) {
      const int wall = region->m_nSelectedItem;
      if (wall >= 0 && wall < region->m_walls.GetSize()) {
        region->m_walls.GetAt(wall)->m_nLayerId = doc->m_layers.GetAt(index)->m_nId;
        doc->SetModifiedFlag();
        view->InvalidateAll();
      }
    }
  } else if (app != nullptr) {
    app->m_WallLayer = name;
    Settings::Instance().WriteString("Operational Settings", "WallLayer", name);
  }
  ApplyColours();
  ActivateMainView();
}

void CHelpView::ApplyColours() {
  CKOVView* view = GetMainView();
  if (view == nullptr) return;
  const ColourTable& colours = view->Colours();
  m_pPrompt->setStyleSheet(QString("color: %1; background: %2;").arg(ToCss(colours[7]), ToCss(colours[15])));
  // The entry field's ground is white, green while typing, in either scheme: its text stays black
  // (the dark scheme's background) so that it can be read on the light scheme too.
  m_pEntry->setStyleSheet(QString("color: rgb(0,0,0); background: %1;")
                              .arg(m_bTyping ? QString("rgb(0,255,0)") : QString("rgb(255,255,255)")));
  CKOVDoc* doc = view->GetDocument();
  if (doc != nullptr && !doc->m_layers.IsEmpty()) {
    if (m_nSelectedLayer < 0) m_nSelectedLayer = 0;
    const int code = m_nSelectedLayer < doc->m_layers.GetSize() ? doc->m_layers.GetAt(m_nSelectedLayer)->m_nColour : 0;
    const bool known = code >= 1 && code <= 6;
    const Color background = known ? colours[static_cast<std::size_t>(LayerSwatchEntry(code))] : colours[0];
    const Color text = code == 5 ? colours[0] : colours[15];
    // The open list is drawn in the view's own colours, whatever the selected layer's: its text
    // would otherwise inherit the combo's and may vanish on the list's ground.
    m_pLayers->setStyleSheet(
        QString("QComboBox { color: %1; background: %2; }"
                " QComboBox QAbstractItemView { color: %3; background: %4;"
                " selection-color: %3; selection-background-color: %5; }")
            .arg(ToCss(text), ToCss(background), ToCss(colours[0]), ToCss(colours[15]), ToCss(colours[3])));
  }
}

void CHelpView::ShowLayerSwatches() {
  CKOVView* view = GetMainView();
  CKOVDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) return;
  const ColourTable& colours = view->Colours();
  const int size = m_pLayers->fontMetrics().height() - 4;
  for (int i = 0; i < m_pLayers->count() && i < doc->m_layers.GetSize(); ++i) {
    const Color c = colours[static_cast<std::size_t>(LayerSwatchEntry(doc->m_layers.GetAt(i)->m_nColour))];
    QPixmap swatch(size, size);
    swatch.fill(QColor(c.r, c.g, c.b));
    m_pLayers->setItemIcon(i, QIcon(swatch));
  }
}

void CHelpView::RefreshControls() {
  ShowLayerSwatches();
  ApplyColours();
  update();
}

void CHelpView::paintEvent(QPaintEvent* event) {
  if (m_bRefillLayers) RefillLayers();
  QWidget::paintEvent(event);
}

void CHelpView::OnGridSnap() {
  CKOVView* view = GetMainView();
  if (view != nullptr && view->GetDocument() != nullptr) {
    CKOVDoc* doc = view->GetDocument();
    doc->m_bGridSnap = doc->m_bGridSnap ? 0 : 1;
  }
  ActivateMainView();
}

void CHelpView::OnAutoZoom() {
  CKOVView* view = GetMainView();
  if (view != nullptr && view->GetDocument() != nullptr) {
    CKOVDoc* doc = view->GetDocument();
    doc->m_bAutomaticZoom = doc->m_bAutomaticZoom ? 0 : 1;
  }
  ActivateMainView();
}

void CHelpView::OnShowCalculator() {
  // The view's calculator command: it opens the calculator, or hides it when it is shown.
  if (CKOVView* view = GetMainView()) view->OnShowCalculator();
}
