#include "view/KOVView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "platform/core/Archive.h"
#include "platform/core/FileIO.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

CKOVView* g_view = nullptr;
constexpr int kBackupTimer = 1;
CHelpView* g_helpView = nullptr;

struct BuiltInLayer {
  int id;
  const char* name;
  int colour;
};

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
CHelpView* GetHelpView() {
  return g_helpView;
}
void SetMainViews(CKOVView* view, CHelpView* helpView) {
  g_view = view;
  g_helpView = helpView;
}

CKOVView::CKOVView(CKOVDoc* doc, CKOVApp* app, QWidget* parent)
    : QWidget(parent),
      m_pCapturePoint(std::make_unique<CPrecisionPoint>()),
      m_pQueryFirstPoint(std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate)),
      m_pToolPoint1(std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate)),
      m_pToolPoint2(std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate)),
      m_pDoc(doc),
      m_pApp(app) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumSize(200, 200);
  // The panes of the view live as long as the view: Qt deletes each once, with its parent.
  m_pQueryDlg = new CQueryDlg(this);
  m_pSelectRoomsDlg = new CSelectRoomsDlg(this);
  ApplyColourScheme();
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

CKOVView::~CKOVView() {
  // Panes report to the view while they close; none may find it half destroyed.
  delete m_pQueryDlg.data();
  delete m_pSelectRoomsDlg.data();
  if (m_pUndoRegion) m_pUndoRegion->DeleteAll(false);
  if (GetViewHost() == this) SetViewHost(nullptr);
  if (g_view == this) g_view = nullptr;
}

void CKOVView::ApplyColourScheme() {
  SetColourScheme(m_colours, m_pApp != nullptr ? m_pApp->m_BackGroundBlack : 1);
  CreateSchemeBrushes(m_brushes, m_colours);
  CreateSchemePens(m_pens, m_colours);
}

// --- Set-up for a drawing -----------------------------------------------------------------------

void CKOVView::OnInitialUpdate() {
  m_pCurrentRegion = nullptr;
  m_bFirstPaintPending = true;
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_bViewInitialised == 0) {
    ResetView();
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
  if (m_cursor.x == -277 && m_cursor.y == -277) m_cursor = ScreenPoint{width() / 2, height() / 2};
  SetMode(0);
  RelinkRooms();
  if (!m_pDoc->m_rooms.IsEmpty() && m_pDoc->m_rooms.GetAt(0)->FirstRegion() != nullptr) {
    m_pCurrentRegion = m_pDoc->m_rooms.GetAt(0)->FirstRegion();
    m_pPreviousRegion = m_pCurrentRegion;
  }
  InvalidateAll();
  PushScreenView();
  for (const CSymbol* symbol : m_pDoc->m_symbols)
    for (CCategory* layer : m_pDoc->m_layers)
      if (layer->m_nId == symbol->m_nLayerId) layer->m_nMark = 1;
  m_bDrawingAllowed = true;
  if (m_pApp != nullptr) {
    m_pApp->m_WallLayer = "WALLS";
    // The ribbon's galleries follow the drawing's layers and symbols.
    if (auto* frame = m_pApp->MainFrame()) {
      frame->UpdateSymbolGallery();
      frame->UpdateLayerGallery(3, 5, m_pApp->m_WallLayer);
      frame->UpdateLayerGallery(5, 3, m_pApp->m_WallLayer);
    }
  }
}

void CKOVView::ResetView() {
  m_gripPoint = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_pQueryFirstPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_pToolPoint1 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_pToolPoint2 = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_pCapturePoint = std::make_unique<CPrecisionPoint>();
  m_bSymbolPick = false;
  m_compositeOffset = ScreenPoint{};
  m_bTwoRegionsShown = false;
  m_nSnapMode = 0;
  m_bPreviousRegionPass = false;
  m_nMode = 0;
  m_nPromptStep = 0;
  m_bHideSymbolsNow = false;
  m_dBearing = 0.0;
  m_dBaseBearing = 0.0;
  m_nCaptureIndex = -1;
  m_bMarkerPick = false;
  m_nMouseButtons = 0;
  m_nKeyPanState = 0;
  m_bPanFlag = false;
  m_nWalkRoom = 0;
  m_nWalkRegion = 0;
  m_cursor = ScreenPoint{-277, -277};
  m_anchor = ScreenPoint{-1, -1};
  m_overlayRect = ScreenRect{0, 1, 1, 0};
  m_pSecondRegion = nullptr;
  m_pTransformRegion = nullptr;
  m_pBeamReturnRegion = nullptr;
  m_selectedRooms.RemoveAll();
  // The saved plan view belongs to the drawing it was saved in.
  m_bPlanViewSaved = false;

  m_pDoc->m_n3DOffsetX = 0;
  m_pDoc->m_n3DOffsetY = 0;
  m_pDoc->m_bViewInitialised = 1;
  m_pDoc->m_bHighlightRequest = 0;

  if (g_helpView != nullptr) g_helpView->RequestLayerRefill();

  m_zoomHistory.DeleteAllElements();
  m_symbolLookUps.DeleteAllElements();
  for (const CSymbol* symbol : m_pDoc->m_symbols) m_symbolLookUps.AddLookUp(symbol->m_strName, symbol->m_strName);
  if (m_pApp != nullptr) {
    std::lock_guard<std::mutex> lock(m_pApp->m_ReaderLock);
    m_pApp->m_nReaderState = 2;
  }
  if (!m_pUndoRegion) m_pUndoRegion = std::make_unique<CRegion>();
  if (!m_pDoc->m_rooms.IsEmpty() && m_pDoc->m_rooms.GetAt(0)->FirstRegion() != nullptr) {
    m_pCurrentRegion = m_pDoc->m_rooms.GetAt(0)->FirstRegion();
    m_pPreviousRegion = m_pCurrentRegion;
  }
  if (m_pDoc->GetPathName().empty() && m_pApp != nullptr && m_pApp->m_UseTemplate == 1) {
    const std::string templatePath = ToProgram(m_pApp->m_TemplatePath);
    if (FileExists(templatePath)) {
      bool loaded = false;
      try {
        Archive ar(ReadWholeFile(templatePath, std::size_t{1} << 30));
        m_pDoc->DeleteAllContent();
        m_pDoc->m_symbols.DeleteAllElements();
        loaded = m_pDoc->LoadTemplate(ar);
        if (loaded) ar.Close();
      } catch (const std::exception& e) {
        ShowMessage(std::string("The template file could not be read:\n") + e.what());
      }
      // A template that did not load whole leaves a new, empty drawing rather than part of one.
      if (!loaded) {
        ForgetDocumentObjects();
        m_pDoc->DeleteAllContent();
      }
    } else {
      ShowMessage("The template file specified is missing");
    }
  }
}

void CKOVView::RelinkRooms() {
  if (m_pDoc == nullptr) return;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions) {
      region->ComputeExtents();
      region->m_pDocument = m_pDoc;
    }
}

int CKOVView::GetRoomIndex(const CRegion* region) const {
  if (region == nullptr || m_pDoc == nullptr || region->m_pOwner == nullptr) return -1;
  return m_pDoc->m_rooms.IndexOf(region->m_pOwner);
}

int CKOVView::GetSelectedLayerIndex() {
  return g_helpView != nullptr ? g_helpView->SelectedLayer() : -1;
}

void CKOVView::SetKeypadDistance(const std::string& text) {
  if (g_helpView != nullptr) g_helpView->SetCoordinatesText(FromProgram(text));
}

void CKOVView::DeleteRoom(CRoom& room, bool recursive) {
  // Recursive deletion takes beam rooms with it: drop every reference into the plan that might
  // go, then let the model delete.
  for (CRegion** slot :
       {&m_pCurrentRegion, &m_pPreviousRegion, &m_pSecondRegion, &m_pTransformRegion, &m_pBeamReturnRegion})
    if (*slot != nullptr && (recursive || (*slot)->m_pOwner == &room)) *slot = nullptr;
  m_selectedRooms.RemoveAll();
  if (m_pDoc != nullptr) m_pDoc->DeleteRoom(room, recursive);
  InvalidateAll();
}

void CKOVView::ForgetDocumentObjects() {
  m_pCurrentRegion = nullptr;
  m_pPreviousRegion = nullptr;
  m_pSecondRegion = nullptr;
  m_pTransformRegion = nullptr;
  m_pBeamReturnRegion = nullptr;
  m_selectedRooms.RemoveAll();
}

void CKOVView::UpdateSymbolGallery() {
  if (auto* frame = GetApp() != nullptr ? GetApp()->MainFrame() : nullptr) frame->UpdateSymbolGallery();
}

void CKOVView::UpdateLayerGallery(int category, int panel, const std::string& wallLayer) {
  if (auto* frame = GetApp() != nullptr ? GetApp()->MainFrame() : nullptr)
    frame->UpdateLayerGallery(category, panel, FromProgram(wallLayer));
}

void CKOVView::ShowBackupNotice() {
  auto* notice = new QLabel("AUTO BACKUP", this, Qt::Tool | Qt::FramelessWindowHint);
  notice->setAlignment(Qt::AlignCenter);
  notice->resize(200, 60);
  notice->move(mapToGlobal(rect().center()) - QPoint(100, 30));
  notice->show();
  m_pBackupNotice = notice;
}

void CKOVView::HideBackupNotice() {
  if (m_pBackupNotice) m_pBackupNotice->deleteLater();
}

std::intptr_t CKOVView::OnMessage(int message, std::uintptr_t wParam, std::intptr_t, bool& handled) {
  handled = true;
  switch (message) {
    case WM_TIMER:
      if (wParam == kBackupTimer && m_pDoc != nullptr) m_pDoc->OnBackupTimer(m_nPromptStep);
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
    default:
      handled = false;
      return 0;
  }
}

bool CKOVView::event(QEvent* event) {
  if (DispatchMessageEvent(this, event)) return true;
  return QWidget::event(event);
}

// --- Pointer and keys ---------------------------------------------------------------------------

namespace {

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
  const QPoint p = event->position().toPoint();
  return ScreenPoint{p.x(), p.y()};
}

// The window system's virtual-key number of a key press, 0 for keys the view does not use.
int VirtualKeyOf(const QKeyEvent* event) {
  const int key = event->key();
  const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Plus:
      return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal:
      return VK_OEM_PLUS;
    case Qt::Key_Minus:
      return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    default:
      return 0;
  }
}

}  // namespace

void CKOVView::mouseMoveEvent(QMouseEvent* event) {
  m_nMouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  OnMouseMove(m_nMouseButtons, PointOf(event));
}

void CKOVView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const ScreenPoint point = PointOf(event);
  m_nMouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  m_lastButtonDown = point;
  m_mouse = point;
  if (event->button() == Qt::LeftButton) {
    if (m_nMode >= 14 && m_nMode <= 17 && ZoomPanMouseMove(m_nMouseButtons, point)) return;
    if (m_nMode == 16) {
      ZoomWindowClick(point);
      return;
    }
    if (m_nPromptStep == 0) {
      // Pointing at the plan moves the cursor there.
      m_cursor = point;
      RepaintOverlay();
    }
  } else if (event->button() == Qt::MiddleButton) {
    // The middle button drags the plan.
    m_cursor = point;
    m_bPanFlag = true;
  }
}

void CKOVView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_cursor = PointOf(event);
  m_bPanFlag = true;
}

void CKOVView::mouseReleaseEvent(QMouseEvent* event) {
  m_nMouseButtons = ButtonFlags(event->buttons(), event->modifiers());
  if (m_nMode == 15 && event->button() == Qt::LeftButton) {
    m_bPanFlag = false;
  } else if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    m_bPanFlag = false;
  }
  // The drag moved a copy of the static layer; the plan is drawn again where it now is.
  if (m_compositeOffset.x != 0 || m_compositeOffset.y != 0) {
    m_compositeOffset = ScreenPoint{};
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    InvalidateAll();
  }
}

void CKOVView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (delta.y() == 0) return;
  OnMouseWheel(delta.y());
  event->accept();
}

void CKOVView::keyPressEvent(QKeyEvent* event) {
  const int vk = VirtualKeyOf(event);
  if (vk == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int flags = event->isAutoRepeat() ? 16384 : 0;
  if (PanByKey(vk, flags)) return;
  if ((m_nPromptStep == 2 || m_nPromptStep == 3) && ZoomPanKey(vk)) return;
  if (vk == VK_ESCAPE && m_nMode == 16) {
    RestoreMode2();
    RepaintOverlay();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool CKOVView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    m_bLeftClickSeen = true;
  return QWidget::eventFilter(watched, event);
}

void CKOVView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layers are made again at the next paint for the new size.
  update();
}
