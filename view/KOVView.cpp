/*
 * Builds and tears down the drawing view, prepares it for a drawing, and turns Qt events and
 * posted messages into calls on the view's handlers. OnInitialUpdate is the entry for a drawing:
 * it runs ResetView once per document, then enters the ready mode, relinks the regions and picks
 * the current one. Typed and posted keys meet in DispatchKey, while pointer events store the
 * button state in m_nav before their handler runs. The view holds plain pointers into the
 * document's rooms, so ForgetRegion or ForgetDocumentObjects must run before those objects are
 * deleted.
 */
#include "view/KOVView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include "model/Services.h"
#include "platform/core/Archive.h"
#include "platform/core/FileIO.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "view/HeadlessShell.h"
#include "view/LaserMeterLink.h"
#include "view/ModalDialogs.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

// Set through SetMainView, not by the constructor; the view's destructor clears it if it still
// points there.
CKOVView* g_view = nullptr;
// The timer id that OnMessage compares with wParam; a WM_TIMER with another id is swallowed
// without effect.
constexpr int kBackupTimer = 1;

struct BuiltInLayer {
  int id;
  const char* name;
  int colour;
};

// Used only when a drawing has no layers after ResetView. Symbols refer to a layer by its id, and
// OnInitialUpdate names "WALLS" as the wall layer, so changing either here affects more than the
// list.
constexpr BuiltInLayer kBuiltInLayers[] = {
    {0, "0", 7},
    {1, "WALLS", 5},
    {2, "AREAS", 1},
    {3, "STAIRS", 4},
    {4, "STATION", 1},
    {5, "STATIONS", 1},
    {6, "TEXT", 5},
    {7, "CEILING_HEIGHTS", 2},
    {8, "FALSE CEILING_HEIGHTS", 12},
    {9, "FLOOR_LEVELS", 3},
    {10, "PATHS", 1},
    {11, "CROSS BRACE", 3},
};

}  // namespace

CKOVView* GetMainView() {
  return g_view;
}
void SetMainView(CKOVView* view) {
  g_view = view;
}

CKOVView::CKOVView(CKOVDoc* doc, ViewShell* shell, QWidget* parent) : QWidget(parent), m_pDoc(doc), m_pShell(shell) {
  // The shell must be settled first, because the pane factory and the settings used further down
  // are reached through it. A caller's shell is not owned and has to stay valid while the view
  // uses it.
  if (m_pShell == nullptr) {
    m_pOwnShell = std::make_unique<HeadlessShell>();
    m_pShell = m_pOwnShell.get();
  }
  // The capture point starts as a default point, while the query and tool points start at
  // kUnsetCoordinate in x, y and z, which is what IsUnsetPoint tests for.
  m_capture.capturePoint = std::make_unique<CPrecisionPoint>();
  m_capture.queryFirstPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.querySecondPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.toolPoint1 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.toolPoint2 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the widget before a paint, so painting must cover the whole exposed area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and the cursor could not
  // follow the bare mouse.
  setMouseTracking(true);
  setMinimumSize(200, 200);
  // The panes of the view live as long as the view: Qt deletes each once, with its parent.
  m_panes.query = new CQueryDlg(this);
  m_panes.selectRooms = new CSelectRoomsDlg(this);
  // The tool panes made with the view; the others come on demand. None has a window yet.
  PaneFactory& panes = m_pShell->PaneMaker();
  // These panes are held by unique_ptr, unlike the two above, which are Qt children watched by
  // QPointer. The destructor therefore releases the two kinds differently.
  m_panes.wallLength = panes.MakeChangeLength(this);
  m_panes.braceLength = panes.MakeBraceLength(this);
  m_panes.beam = panes.MakeBeam(this);
  m_panes.roomProperties = panes.MakeRoomProperties(this);
  m_panes.misclosure = panes.MakeMisclosureReport(this);
  m_panes.recess = panes.MakeRecess(this);
  m_panes.quickSymbol = panes.MakeQuickSymbol(this);
  m_panes.marker = panes.MakeMarker(this);
  m_panes.addText = panes.MakeAddText(this);
  m_panes.roomProperties->inUse = 0;
  m_panes.beam->inUse = 0;
  ApplyColourScheme();
  // Installed on the application, the filter sees events bound for other widgets too; Qt drops it
  // when the view is destroyed.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// Deleting the two child panes here takes them off the Qt parent, so the QWidget destructor does
// not delete them again. Left to that destructor, they would close after this class's members were
// gone.
CKOVView::~CKOVView() {
  // Panes report to the view while they close; none may find it half destroyed.
  delete m_panes.query.data();
  delete m_panes.selectRooms.data();
  // Assigning an empty set destroys the owned panes while the registry and the rest of the state
  // still exist. The calculator slot is only a QPointer, so the shell's widget survives.
  m_panes = ViewPanes();
  if (m_regions.undo) m_regions.undo->DeleteAll(false);
  // Both registrations are cleared only if they name this view, so destroying a second view leaves
  // the main one registered.
  if (GetViewHost() == this) SetViewHost(nullptr);
  if (g_view == this) g_view = nullptr;
}

QWidget* CKOVView::ActiveDialog() const {
  return ActiveModelessDialog();
}

void CKOVView::SetActiveDialog(QWidget* dialog) {
  SetActiveModelessDialog(dialog);
}

// The colour table comes first because the brushes and pens are made from it. Call this again
// after the background setting changes.
void CKOVView::ApplyColourScheme() {
  SetColourScheme(m_colours, AppSettings().m_BackGroundBlack);
  CreateSchemeBrushes(m_brushes, m_colours);
  CreateSchemePens(m_pens, m_colours);
}

// --- Set-up for a drawing -----------------------------------------------------------------------

void CKOVView::OnInitialUpdate() {
  m_regions.current = nullptr;
  m_paint.firstPaintPending = true;
  if (m_pDoc == nullptr) return;
  // ResetView sets this flag to 1, so a document shown again keeps its layers and the view's state
  // is not reset.
  if (m_pDoc->m_bViewInitialised == 0) {
    ResetView();
    // Tested after ResetView, which may have loaded a template; layers already present are left
    // alone.
    if (m_pDoc->m_layers.IsEmpty()) {
      for (const BuiltInLayer& layer : kBuiltInLayers)
        m_pDoc->m_layers.Add(std::make_unique<CCategory>(layer.id, layer.name, layer.colour));
      // The user's standard layers replace the built-in ones when their file reads whole; a
      // missing file simply means the built-in layers.
      const std::string path = CKOVDoc::GetAppDataFolder() + "/Symbols/KOV_Standard.cat";
      if (FileExists(path) && m_pDoc->LoadLayerFile(path)) m_pDoc->m_layers.SortByName();
    }
    m_pDoc->SetModifiedFlag();
  }
  // (-277, -277) is the mark ResetView leaves for a cursor not placed yet. In a window of 800 by
  // 600 it becomes (400, 300); any other position is kept.
  if (m_nav.cursor.x == -277 && m_nav.cursor.y == -277) m_nav.cursor = ScreenPoint{width() / 2, height() / 2};
  // ResetView stores mode and step directly; this call adds the side effects of entering the mode.
  SetMode(0);
  RelinkRooms();
  // Only the first room is looked at: if it has no region, the current region stays null even when
  // later rooms have some.
  if (!m_pDoc->m_rooms.IsEmpty() && m_pDoc->m_rooms.GetAt(0)->FirstRegion() != nullptr) {
    m_regions.current = m_pDoc->m_rooms.GetAt(0)->FirstRegion();
    m_regions.previous = m_regions.current;
  }
  InvalidateAll();
  // ResetView emptied the zoom history, so this window becomes its first entry for a new drawing.
  PushScreenView();
  // Marks each layer whose id a symbol carries. Other layers keep the mark they had, and a symbol
  // with an unknown layer id changes nothing.
  for (const CSymbol* symbol : m_pDoc->m_symbols)
    for (CCategory* layer : m_pDoc->m_layers)
      if (layer->m_nId == symbol->m_nLayerId) layer->m_nMark = 1;
  // Set last among the drawing's own steps, once regions are linked and the current one is chosen.
  m_paint.drawingAllowed = true;
  AppSettings().m_WallLayer = "WALLS";
  // The ribbon's galleries follow the drawing's layers and symbols.
  Shell().UpdateSymbolGallery();
  Shell().UpdateLayerGallery(3, 5, "WALLS");
  Shell().UpdateLayerGallery(5, 3, "WALLS");
}

// Puts the interaction state back to its starting values and may load the template. The document
// must not be null; OnInitialUpdate returns earlier in that case.
void CKOVView::ResetView() {
  m_capture.gripPoint = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  // New point objects replace the old ones, so addresses taken from these pointers before the call
  // are no longer valid.
  m_capture.queryFirstPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.toolPoint1 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.toolPoint2 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.capturePoint = std::make_unique<CPrecisionPoint>();
  m_paint.symbolPick = false;
  m_paint.compositeOffset = ScreenPoint{};
  m_paint.twoRegionsShown = false;
  m_capture.snapMode = 0;
  m_paint.previousRegionPass = false;
  m_state.mode = 0;
  m_state.promptStep = 0;
  m_nReadingChoice = 0;
  m_state.symbolsHidden = false;
  m_capture.bearing = 0.0;
  m_capture.baseBearing = 0.0;
  m_capture.captureIndex = -1;
  m_capture.markerPick = false;
  m_nav.mouseButtons = 0;
  m_nav.keyPanState = 0;
  m_nav.panFlag = false;
  m_capture.walkRoom = 0;
  m_capture.walkRegion = 0;
  m_nav.cursor = ScreenPoint{-277, -277};
  m_nav.anchor = ScreenPoint{-1, -1};
  // The corners (0, 1) and (1, 0) span a single pixel, since no overlay has been drawn yet.
  m_paint.overlayRect = ScreenRect{0, 1, 1, 0};
  m_regions.second = nullptr;
  m_regions.transform = nullptr;
  m_regions.beamReturn = nullptr;
  m_selectedRooms.RemoveAll();
  // The saved plan view belongs to the drawing it was saved in.
  m_nav.planViewSaved = false;

  m_pDoc->m_n3DOffsetX = 0;
  m_pDoc->m_n3DOffsetY = 0;
  m_pDoc->m_bViewInitialised = 1;
  m_pDoc->m_bHighlightRequest = 0;

  Shell().RequestLayerRefill();

  m_nav.zoomHistory.DeleteAllElements();
  m_symbolLookUps.DeleteAllElements();
  for (const CSymbol* symbol : m_pDoc->m_symbols) m_symbolLookUps.AddLookUp(symbol->m_strName, symbol->m_strName);
  // The reader of a self-sending meter belongs to the drawing that started it.
  if (LaserMeterLink* meter = Shell().LaserMeter(); meter != nullptr && meter->IsReading()) meter->StopReader(1000);
  // Made once and reused by later resets; the view owns this region, unlike the others in
  // m_regions.
  if (!m_regions.undo) m_regions.undo = std::make_unique<CRegion>();
  if (!m_pDoc->m_rooms.IsEmpty() && m_pDoc->m_rooms.GetAt(0)->FirstRegion() != nullptr) {
    m_regions.current = m_pDoc->m_rooms.GetAt(0)->FirstRegion();
    m_regions.previous = m_regions.current;
  }
  // The template applies only to a drawing without a file path, and only when the setting is
  // exactly 1.
  if (m_pDoc->GetPathName().empty() && AppSettings().m_UseTemplate == 1) {
    const std::string templatePath = ToPath(AppSettings().m_TemplatePath);
    if (FileExists(templatePath)) {
      // Stays false both when LoadTemplate refuses the file and when reading throws, so both
      // failures reach the clean-up below; only the exception shows a message.
      bool loaded = false;
      try {
        Archive ar(ReadWholeFile(templatePath, std::size_t{1} << 30));
        m_pDoc->DeleteAllContent();
        m_pDoc->m_symbols.DeleteAllElements();
        loaded = m_pDoc->LoadTemplate(ar);
        if (loaded) {
          ar.Close();
          // The template's rooms carry the values of the drawing they were saved in.
          if (AttributeService* attributes = GetAttributeService()) attributes->FillRoomDataFields(*m_pDoc);
        }
      } catch (const std::exception& e) {
        ShowMessage(std::string("The template file could not be read:\n") + e.what());
      }
      // A template that did not load whole leaves a new, empty drawing rather than part of one.
      if (!loaded) {
        // The view's pointers are dropped before the rooms they may point into are deleted.
        ForgetDocumentObjects();
        m_pDoc->DeleteAllContent();
      }
    } else {
      ShowMessage("The template file specified is missing");
    }
  }
}

// Works on every region of every room, not just the current ones. OnInitialUpdate calls it after
// ResetView, so regions read from a template also get their extents and their document pointer.
void CKOVView::RelinkRooms() {
  if (m_pDoc == nullptr) return;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions) {
      region->ComputeExtents();
      region->m_pDocument = m_pDoc;
    }
}

int CKOVView::GetSelectedLayerIndex() {
  return Shell().SelectedLayerIndex();
}

// The text goes to the shell's coordinates display; a headless shell discards it.
void CKOVView::SetKeypadDistance(const std::string& text) {
  Shell().ShowCoordinates(text);
}

// Deletes nothing itself. The panes are notified last, when the view already holds none of the old
// pointers.
void CKOVView::ForgetDocumentObjects() {
  m_regions.current = nullptr;
  m_regions.previous = nullptr;
  m_regions.second = nullptr;
  m_regions.transform = nullptr;
  m_regions.beamReturn = nullptr;
  m_capture.movedPoint = nullptr;
  m_selectedRooms.RemoveAll();
  if (m_pDoc != nullptr) m_pDoc->m_nExcludedRooms[0] = m_pDoc->m_nExcludedRooms[1] = -1;
  m_paint.twoRegionsShown = false;
  m_paneRegistry.Notify(DrawingChange::Replaced());
}

void CKOVView::ForgetRegion(const CRegion* region) {
  if (region == nullptr) return;
  // Goes through the addresses of the slots, so a region held twice, say as current and previous,
  // is cleared from both. Slots naming other regions stay.
  for (CRegion** slot :
       {&m_regions.current, &m_regions.previous, &m_regions.second, &m_regions.transform, &m_regions.beamReturn})
    if (*slot == region) *slot = nullptr;
  // A point being moved may belong to the region (a marker or a text placed in it).
  m_capture.movedPoint = nullptr;
  // The test compares addresses only and never reads the region's contents.
  m_paneRegistry.Notify(DrawingChange::RegionsDeleted([region](const CRegion* r) { return r == region; }));
}

void CKOVView::UpdateSymbolGallery() {
  Shell().UpdateSymbolGallery();
}

void CKOVView::UpdateLayerGallery(int category, int panel, const std::string& wallLayer) {
  Shell().UpdateLayerGallery(category, panel, wallLayer);
}

void CKOVView::ShowBackupNotice() {
  auto* notice = new QLabel("AUTO BACKUP", this, Qt::Tool | Qt::FramelessWindowHint);
  notice->setAlignment(Qt::AlignCenter);
  notice->resize(200, 60);
  // A tool window is placed in screen coordinates, hence mapToGlobal. Half its size is taken off
  // to centre it: a view centre at (500, 400) puts the corner at (400, 370).
  notice->move(mapToGlobal(rect().center()) - QPoint(100, 30));
  notice->show();
  m_pBackupNotice = notice;
}

void CKOVView::HideBackupNotice() {
  // The notice is deleted when control returns to the event loop, and the QPointer then becomes
  // null by itself.
  if (m_pBackupNotice) m_pBackupNotice->deleteLater();
}

// Each known message counts as handled, even when its case does nothing; only the default clears
// the flag. UWM_PANE_RESULT is the one case that passes its handler's result back.
std::intptr_t CKOVView::OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) {
  handled = true;
  switch (message) {
    case WM_TIMER:
      if (wParam == kBackupTimer && m_pDoc != nullptr) m_pDoc->OnBackupTimer(m_state.promptStep);
      return 0;
    case UWM_SHOW_SELECTION:
      ShowSelectionAndRepaint();
      return 0;
    case UWM_QUERY_CLOSED:
      OnQueryClosed();
      return 0;
    case UWM_SELECTROOMS_DONE:
      OnSelectRoomsDone(static_cast<int>(wParam));
      return 0;
    case UWM_PANE_RESULT:
      return OnPaneResult(static_cast<int>(wParam), lParam);
    case UWM_BRACELENGTH_CLOSED:
      OnBraceLengthClosed();
      return 0;
    case UWM_BUFFERVIEW_CLOSED:
      OnBufferViewClosed();
      return 0;
    case UWM_NEWSYMBOL_CLOSED:
      OnNewSymbolClosed();
      return 0;
    case UWM_ROOMPROPERTIES_CLOSED:
      OnRoomPropertiesClosed();
      return 0;
    case UWM_MISCLOSURE_CLOSED:
      OnMisclosureClosed();
      return 0;
    case UWM_RECESS_CLOSED:
      OnRecessClosed();
      return 0;
    case UWM_BEAM_CLOSED:
      OnBeamClosed();
      return 0;
    case UWM_STAIRS_CLOSED:
      OnStairsClosed();
      return 0;
    case UWM_QUICKSYMBOL_CLOSED:
      OnQuickSymbolClosed();
      return 0;
    case UWM_TILESETTING_CLOSED:
      OnTileSettingClosed();
      return 0;
    case UWM_TEXT_PLACE:
      OnPlaceText(lParam);
      return 0;
    case UWM_PHOTO_CLOSED:
      OnPhotoClosed();
      return 0;
    case UWM_MODIFYTEXT_CLOSED:
      OnModifyTextClosed();
      return 0;
    case UWM_CALCULATOR_CLOSED:
      OnCalculatorClosed();
      return 0;
    case UWM_MARKER_CLOSED:
      OnMarkerClosed();
      return 0;
    case WM_KEYDOWN: {
      // A key posted by a command or a pane: the high word of lParam is its key flags, the
      // low word its repeat count. Its modifiers are those held on the keyboard.
      VirtualKeyPress press;
      press.key = static_cast<int>(wParam);
      // For example, lParam 0x40000003 gives a repeat count of 3 and key flags of 0x4000, where
      // bit 14 means the key is repeating.
      press.repeatCount = static_cast<int>(lParam & 0xFFFF);
      press.keyFlags = static_cast<int>((lParam >> 16) & 0xFFFF);
      const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
      press.control = (held & Qt::ControlModifier) != 0;
      press.shift = (held & Qt::ShiftModifier) != 0;
      press.alt = (held & Qt::AltModifier) != 0;
      DispatchKey(press);
      return 0;
    }
    default:
      handled = false;
      return 0;
  }
}

bool CKOVView::event(QEvent* event) {
  // Posted messages are taken out first; ordinary events go on to QWidget, which calls the mouse,
  // key and focus handlers below.
  if (DispatchMessageEvent(this, event)) return true;
  return QWidget::event(event);
}

// --- Pointer and keys ---------------------------------------------------------------------------

namespace {

// Packs the buttons held and the modifiers into MK_ bits: left button with Shift gives 0x0001 |
// 0x0004 = 0x0005. Alt has no bit here.
int ButtonFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

ScreenPoint PointOf(const QMouseEvent* event) {
  // Qt gives fractional positions; toPoint rounds to the nearest pixel, so 10.6 becomes 11.
  const QPoint p = event->position().toPoint();
  return ScreenPoint{p.x(), p.y()};
}

}  // namespace

void CKOVView::mouseMoveEvent(QMouseEvent* event) {
  m_nav.mouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  OnMouseMove(m_nav.mouseButtons, PointOf(event));
}

void CKOVView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const ScreenPoint point = PointOf(event);
  // Button state and position are stored for every button before the dispatch, so handlers can
  // read them from m_nav. A right press is recorded but calls no handler.
  m_nav.mouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  m_nav.lastButtonDown = point;
  m_nav.mouse = point;
  if (event->button() == Qt::LeftButton)
    OnLButtonDown(m_nav.mouseButtons, point, std::chrono::steady_clock::now());
  else if (event->button() == Qt::MiddleButton)
    OnMButtonDown(point);
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so OnLButtonDown
// has run only for the first.
void CKOVView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    OnLButtonDblClk(ButtonFlags(event->buttons(), event->modifiers()), PointOf(event));
}

void CKOVView::mouseReleaseEvent(QMouseEvent* event) {
  // buttons() no longer includes the button just released, so a plain left release gives flags
  // without MK_LBUTTON.
  m_nav.mouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  if (event->button() == Qt::LeftButton)
    OnLButtonUp(m_nav.mouseButtons, PointOf(event));
  else if (event->button() == Qt::MiddleButton)
    OnMButtonUp();
}

void CKOVView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // A purely horizontal scroll has no y part and must not zoom.
  if (delta.y() == 0) return;
  OnMouseWheel(delta.y());
  event->accept();
}

void CKOVView::keyPressEvent(QKeyEvent* event) {
  const VirtualKeyPress press = KeyFromQt(event->key(), event->modifiers(), event->isAutoRepeat(), event->count());
  // A modifier alone and keys the program has no number for reach no handler.
  if (press.key == 0) {
    // The base class ignores the key, which lets Qt offer it to the parent widget.
    QWidget::keyPressEvent(event);
    return;
  }
  DispatchKey(press);
}

void CKOVView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  OnKillFocus();
}

void CKOVView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  OnSetFocus();
}

bool CKOVView::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid only for mouse events. The filter just
  // takes note: the base class returns false, so the click still reaches its target.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    m_paint.leftClickSeen = true;
  return QWidget::eventFilter(watched, event);
}

void CKOVView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layers are made again at the next paint for the new size.
  update();
}
