// The tool panes' common window behaviour, what each pane asks of the view, and the panes of a
// view without a shell (see Panes.h).

#include "view/Panes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "model/Symbol.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"
#include "view/ViewShell.h"

namespace {

// The stand-in window of a pane: closing it (its Close button, or the docking pane's close) closes
// the pane the way the pane's own close does.
class PaneWindow : public QWidget {
 public:
  explicit PaneWindow(std::function<void()> onClose) : m_onClose(std::move(onClose)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The callback comes first and the base handler after it. The base handler accepts the event,
    // which only hides the window: no delete-on-close attribute is set here, so the widget lives
    // until DestroyWindow or the pane's destructor removes it.
    m_onClose();
    QWidget::closeEvent(event);
  }

 private:
  std::function<void()> m_onClose;
};

}  // namespace

// --- ToolPane ----------------------------------------------------------------------------------

ToolPane::ToolPane(CKOVView* view, int closeMessage, int templateId, int paneId, std::string caption)
    : m_pView(view),
      m_nCloseMessage(closeMessage),
      m_nTemplateId(templateId),
      m_nPaneId(paneId),
      m_strCaption(std::move(caption)) {
  // The registry keeps a plain pointer to the pane, which the destructor takes out again. The view
  // therefore has to outlive its panes. A pane without a view is never notified of drawing
  // changes.
  if (view != nullptr) view->m_paneRegistry.Add(this);
}

ToolPane::~ToolPane() {
  if (m_pView != nullptr) m_pView->m_paneRegistry.Remove(this);
  // The window goes at once here, unlike in DestroyWindow, so a pane must not be destroyed from
  // inside a signal of its own window. A null pointer is harmless to delete.
  delete m_pWindow.data();
}

// True also for a window that was closed and is merely hidden.
bool ToolPane::HasWindow() const {
  return m_pWindow != nullptr;
}

QWidget* ToolPane::Window() const {
  return m_pWindow.data();
}

QWidget* ToolPane::CreateWindow() {
  // The window is built on first demand and then reused; after DestroyWindow the next call builds
  // a new one.
  if (m_pWindow == nullptr) m_pWindow = BuildWindow();
  return m_pWindow.data();
}

QWidget* ToolPane::BuildStandInWindow() {
  auto* window = new PaneWindow([this] { PostClosed(2); });
  // The name carries the template number, so the stairs pane's window is "pane181".
  window->setObjectName(QString("pane%1").arg(m_nTemplateId));
  window->setWindowTitle(FromProgram(m_strCaption));
  auto* layout = new QVBoxLayout(window);
  auto* label = new QLabel(FromProgram(m_strCaption), window);
  // SetCaption finds the label by this name; with another name neither the label nor the window
  // title would follow a new caption.
  label->setObjectName("caption");
  layout->addWidget(label);
  auto* close = new QPushButton(QObject::tr("Close"), window);
  close->setObjectName("close");
  // The button goes through close(), so it reaches closeEvent and posts the same message as
  // closing the window itself.
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  layout->addWidget(close);
  layout->addStretch();
  return window;
}

void ToolPane::DestroyWindow() {
  // The window may be in the middle of its own signal (the Close button): it goes once the
  // event loop comes back to it.
  if (m_pWindow != nullptr) m_pWindow->deleteLater();
  // Cleared at once although the old window still waits for its deletion: HasWindow is false from
  // here on, and CreateWindow can build a fresh window straight away.
  m_pWindow = nullptr;
}

int ToolPane::WindowHeight() const {
  return m_pWindow != nullptr ? m_pWindow->height() : 0;
}

void ToolPane::SetCaption(const std::string& caption) {
  m_strCaption = caption;
  if (m_pWindow != nullptr)
    if (auto* label = m_pWindow->findChild<QLabel*>("caption")) {
      label->setText(FromProgram(caption));
      m_pWindow->setWindowTitle(FromProgram(caption));
    }
}

void ToolPane::FocusWindow() {
  if (m_pWindow != nullptr) m_pWindow->setFocus();
}

void ToolPane::PostClosed(std::uintptr_t wParam, std::intptr_t lParam) {
  if (m_pView != nullptr) PostMessageTo(m_pView, m_nCloseMessage, wParam, lParam);
}

// The conversion to the base needs the complete view class, which this file includes. A null view
// stays null.
ViewHost* HostOf(CKOVView* view) {
  return view;
}

// --- What each pane asks of the view ----------------------------------------------------------

ChangeLengthPane::ChangeLengthPane(CKOVView* view) : FormPane(view, UWM_PANE_RESULT, 136, 0, "Edit Wall") {}

BraceLengthPane::BraceLengthPane(CKOVView* view) : FormPane(view, UWM_BRACELENGTH_CLOSED, 137, 0, "Brace Length") {}

NewSymbolPane::NewSymbolPane(CKOVView* view)
    : FormPane(view, UWM_NEWSYMBOL_CLOSED, 190, kNewSymbolPaneId, "Add Symbol") {}

void NewSymbolPane::DestroyWindow() {
  // The height has to be read before the base drops the window, after which WindowHeight gives 0.
  // A height of 0 leaves the one kept earlier.
  if (const int height = WindowHeight(); height > 0) m_nKeptHeight = height;
  ToolPane::DestroyWindow();
}

namespace {
// Reading and writing the height share this section name, so a stored height is found again.
QString NewSymbolPaneSection() {
  return QString("Workspace/BasePane-%1").arg(kNewSymbolPaneId);
}
}  // namespace

int NewSymbolPane::StoredHeight() {
  return Settings::Instance().GetRawInt(NewSymbolPaneSection(), "Height", 350);
}

void NewSymbolPane::StoreHeight(int height) {
  // A height of 0 means there was no window to measure, and must not replace a usable stored
  // value.
  if (height > 0) Settings::Instance().WriteRawInt(NewSymbolPaneSection(), "Height", height);
}

QuickSymbolPane::QuickSymbolPane(CKOVView* view) : FormPane(view, UWM_QUICKSYMBOL_CLOSED, 281, 104, "Quick Symbols") {}

void QuickSymbolPane::LoadSymbols() {
  // The column count is taken from the settings again on each load, before the base loads the
  // symbols.
  if (m_pView != nullptr) SetColumns(m_pView->AppSettings().m_QuickSymbolCols);
  QuickSymbolForm::LoadSymbols();
}

// Hands the picked symbol to the symbol pane, opening that pane if needed. A pick that doesn't fit
// the current step is dropped silently, but by then open stairs and beam panes have been ended and
// an unset second region has been filled in.
void QuickSymbolPane::PickSymbol(const CSymbol& symbol) {
  if (m_pView == nullptr) return;
  CKOVView& view = *m_pView;
  // A copy, since the reference may point into the list that LoadSymbols loads again below.
  const std::string name = symbol.m_strName;
  // The other placement tools end first.
  if (IsPaneOpen(view.m_panes.stairs)) {
    view.OnStairsClosed();
    view.SetMode(kModeReady);
  }
  if (IsPaneOpen(view.m_panes.beam)) {
    view.OnBeamClosed();
    view.SetMode(kModeReady);
  }
  if (view.m_regions.second == nullptr) view.m_regions.second = view.m_regions.current;
  // Only between tasks, or while placing a symbol that was begun between tasks.
  const int step = view.PromptStep();
  // Both steps are read after the stairs and beam tools have ended, so the test sees the state
  // they leave behind.
  const int before = view.SavedSlot().promptStep;
  const auto among = [](int value, std::initializer_list<int> steps) {
    return std::find(steps.begin(), steps.end(), value) != steps.end();
  };
  // While placing (step 16) the saved step decides: 16 with 49 saved goes on, 16 with 50 saved
  // returns. The two lists differ: 3 counts only as the current step, 16 and 51 only as the saved
  // one.
  if (!among(step, {kStepNone, 3, 14, 49}) && !(step == kStepPlaceSymbol && among(before, {kStepNone, 14, 16, 49, 51})))
    return;
  if (!IsPaneOpen(view.m_panes.newSymbol)) view.StartAddSymbol();
  // StartAddSymbol may leave the pane closed, and the pane is dereferenced next.
  if (!IsPaneOpen(view.m_panes.newSymbol)) return;
  NewSymbolPane& pane = *view.m_panes.newSymbol;
  constexpr int kSymbolBox = 1137;
  constexpr int kPlacementField = 1018;
  // When editing, a disabled placement field means no placed symbol has been picked yet, so there
  // is nothing to give the new name to. With editFlag 0 the field's state doesn't matter.
  if (pane.editFlag != 0 && !pane.IsControlEnabled(kPlacementField)) return;
  LoadSymbols();
  pane.symbolName = name;
  // The member and the box both get the name before UpdateData and the refresh run, so that they
  // agree.
  pane.SetControlText(kSymbolBox, name);
  pane.UpdateData(true);
  pane.RefreshPlacedSymbol();
  pane.ApplySymbolName();
  pane.FocusControl(kPlacementField, true);
}

PhotoPane::PhotoPane(CKOVView* view) : FormPane(view, UWM_PHOTO_CLOSED, 338, kPhotoPaneId, "Photo") {}

StairsPane::StairsPane(CKOVView* view) : FormPane(view, UWM_STAIRS_CLOSED, 181, kStairsPaneId, "Add Stairs") {}

BeamPane::BeamPane(CKOVView* view) : FormPane(view, UWM_BEAM_CLOSED, 243, kBeamPaneId, "Add Beam") {}

RecessPane::RecessPane(CKOVView* view) : FormPane(view, UWM_RECESS_CLOSED, 203, kRecessPaneId, "Add Recess") {}

TileSettingPane::TileSettingPane(CKOVView* view)
    : FormPane(view, UWM_TILESETTING_CLOSED, 286, kTileSettingPaneId, "Tiles") {}

RoomPropertiesPane::RoomPropertiesPane(CKOVView* view)
    : FormPane(view, UWM_ROOMPROPERTIES_CLOSED, 143, 0, "Room Attributes") {}

void RoomPropertiesPane::Create() {
  // The room is taken first, so the pane already holds it when its window is built or shown.
  TakeCurrentRoom();
  if (m_pView != nullptr)
    m_pView->ShowToolPane(*this);
  else
    CreateWindow();
}

MisclosurePane::MisclosurePane(CKOVView* view) : FormPane(view, UWM_MISCLOSURE_CLOSED, 0, 0, "Room Misclosures") {}

FileTransformPane::FileTransformPane(CKOVView* view) : FormPane(view, 0, 0, 0, "File Transformation") {}

MarkerPane::MarkerPane(CKOVView* view) : FormPane(view, UWM_MARKER_CLOSED, 339, kMarkerPaneId, "Ceiling Height") {}

void MarkerPane::ApplyMarkerToView(int heightKind) {
  if (m_pView != nullptr) m_pView->ApplyMarkerDialog(heightKind);
}

AddTextPane::AddTextPane(CKOVView* view) : FormPane(view, UWM_TEXT_PLACE, 251, kAddTextPaneId, "Add Text") {}

ModifyTextPane::ModifyTextPane(CKOVView* view)
    : FormPane(view, UWM_MODIFYTEXT_CLOSED, 151, kModifyTextPaneId, "Modify Text") {}

// --- The view's notice -------------------------------------------------------------------------

void PaneRegistry::Remove(ToolPane* pane) {
  // This runs from the pane's destructor, so the pointer is only compared and never followed. A
  // pane that isn't listed changes nothing.
  m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pane), m_panes.end());
}

void PaneRegistry::Notify(const DrawingChange& change) const {
  // Panes without a window are told too. A pane must not be destroyed while it handles the change:
  // Remove would shift the list under this loop.
  for (ToolPane* pane : m_panes) pane->NotifyDrawingChange(change);
}

// --- The panes of a view without a shell ------------------------------------------------------

namespace {

// A pane with the stand-in window.
template <class Pane>
class StandInPane final : public Pane {
 public:
  using Pane::Pane;

 protected:
  // The explicit this-> is needed because the base class depends on the template parameter.
  QWidget* BuildWindow() override { return this->BuildStandInWindow(); }
};

template <class Pane>
std::unique_ptr<Pane> MakeStandIn(CKOVView* view) {
  // Only the pane is made here; its window waits for CreateWindow. The caller owns the pane
  // through its base type, so deleting it relies on a virtual destructor.
  return std::make_unique<StandInPane<Pane>>(view);
}

}  // namespace

std::unique_ptr<ChangeLengthPane> PaneFactory::MakeChangeLength(CKOVView* view) {
  return MakeStandIn<ChangeLengthPane>(view);
}
std::unique_ptr<BraceLengthPane> PaneFactory::MakeBraceLength(CKOVView* view) {
  return MakeStandIn<BraceLengthPane>(view);
}
std::unique_ptr<NewSymbolPane> PaneFactory::MakeNewSymbol(CKOVView* view) {
  return MakeStandIn<NewSymbolPane>(view);
}
std::unique_ptr<PhotoPane> PaneFactory::MakePhoto(CKOVView* view) {
  return MakeStandIn<PhotoPane>(view);
}
std::unique_ptr<StairsPane> PaneFactory::MakeStairs(CKOVView* view) {
  return MakeStandIn<StairsPane>(view);
}
std::unique_ptr<BeamPane> PaneFactory::MakeBeam(CKOVView* view) {
  return MakeStandIn<BeamPane>(view);
}
std::unique_ptr<RoomPropertiesPane> PaneFactory::MakeRoomProperties(CKOVView* view) {
  return MakeStandIn<RoomPropertiesPane>(view);
}
std::unique_ptr<MisclosurePane> PaneFactory::MakeMisclosureReport(CKOVView* view) {
  return MakeStandIn<MisclosurePane>(view);
}
std::unique_ptr<RecessPane> PaneFactory::MakeRecess(CKOVView* view) {
  return MakeStandIn<RecessPane>(view);
}
std::unique_ptr<TileSettingPane> PaneFactory::MakeTileSetting(CKOVView* view) {
  return MakeStandIn<TileSettingPane>(view);
}
std::unique_ptr<FileTransformPane> PaneFactory::MakeFileTransform(CKOVView* view) {
  return MakeStandIn<FileTransformPane>(view);
}
std::unique_ptr<QuickSymbolPane> PaneFactory::MakeQuickSymbol(CKOVView* view) {
  return MakeStandIn<QuickSymbolPane>(view);
}
std::unique_ptr<MarkerPane> PaneFactory::MakeMarker(CKOVView* view) {
  return MakeStandIn<MarkerPane>(view);
}
std::unique_ptr<AddTextPane> PaneFactory::MakeAddText(CKOVView* view) {
  return MakeStandIn<AddTextPane>(view);
}
std::unique_ptr<ModifyTextPane> PaneFactory::MakeModifyText(CKOVView* view) {
  return MakeStandIn<ModifyTextPane>(view);
}

PaneFactory& ViewShell::PaneMaker() {
  // Made on the first call and shared by all later ones; callers get a reference and don't own it.
  static PaneFactory panes;
  return panes;
}
