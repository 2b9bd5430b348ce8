// Display commands and mouse tracking: the toggles and display modes of the View tab, help and
// the calculator, the query and select-rooms panes' reports, and what a mouse move does before
// any tool sees it. (The preferences, settings and units boxes are the shell's; ApplyPreferences
// brings their changes into the view.)

#include <QAction>
#include <QKeySequence>

#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

void CKOVView::DefineCommands(CommandRegistry& commands) {
  // Every command of the view is enabled by the mode's list (and checked by its rule).
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  // Navigation.
  define(
      ID_ZOOMTOFIT, "Extents", [this] { OnZoomToFit(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
  define(ID_VIEW_ZOOM_PREVIOUS, "Previous", [this] { OnViewZoomPrevious(); });
  define(
      ID_VIEW_ZOOMTOFIRROOM, "Room", [this] { OnViewZoomToFitRoom(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
  define(
      ID_VIEW_ZOOMTOFITWALL, "Wall Length", [this] { OnViewZoomToFitWall(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
  define(
      ID_ZOOMTOPATH, "Pa&th", [this] { OnZoomToPath(); }, QKeySequence(Qt::CTRL | Qt::Key_H));
  define(ID_VIEW_ZOOMTOWINDOW, "Window", [this] { OnViewZoomToWindow(); });
  define(ID_ZOOMMODE, "Realtime", [this] { OnZoomMode(); });
  define(ID_PANMODE, "Pan", [this] { OnPanMode(); });
  define(ID_CENTER_ON_CAPTURE, "Centre", [this] {
    CenterOnCapturePoint();
    // Centring only moves the pan; the command shows the result.
    InvalidateAll();
  });
  define(ID_TOGGLE_PAN_FLAG, "Pan Flag", [this] { OnTogglePanFlag(); });

  // Display.
  define(IDC_HIDE_SYMBOLS, "Hide Symbols", [this] { OnHideSymbols(); });
  define(ID_TOGGLE_SYMBOLS, "Toggle Symbols", [this] { OnToggleSymbols(); });
  define(ID_VIEWPLAN, "Plan", [this] { OnViewPlan(); });
  define(ID_VIEWELEVATION, "Elevation", [this] { OnViewElevation(); });
  define(ID_VIEW3D, "3D", [this] { OnView3D(); });
  define(ID_FLOORS, "Floors", [this] { OnFloors(); });
  define(
      ID_QUERY_DISTANCE_WALLWALL, "Distance", [this] { OnQueryDistance(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

  // Editing commands that set a prompt step.
  define(ID_KILLVERTEX, "Delete Vertex", [this] { OnKillVertex(); });
  define(ID_MERGE_ROOMS, "Merge Rooms", [this] { OnMergeRooms(); });
  DefineCaptureCommands(commands);
  DefineClosingCommands(commands);
  DefineAdjustCommands(commands);

  DefineStartRoomCommands(commands);
  DefineRoomCommands(commands);
  DefinePlaneCommands(commands);
  DefineMarkerCommands(commands);
  DefinePlacingCommands(commands);
  DefineTransformCommands(commands);
  DefineStationCommands(commands);
  DefineExportCommands(commands);

  // The keys work wherever the main window is active, before the view's own key handling.
  for (int id : {ID_ZOOMTOFIT, ID_VIEW_ZOOMTOFIRROOM, ID_VIEW_ZOOMTOFITWALL, ID_ZOOMTOPATH, ID_QUERY_DISTANCE_WALLWALL})
    addAction(commands.ActionFor(id));
}

// --- Mouse tracking ------------------------------------------------------------------------

void CKOVView::OnMouseMove(int buttons, const ScreenPoint& point) {
  m_nav.mouse = point;
  // Dragging the plan: the composite is shifted now and the static layer rebuilt on release.
  if (m_nav.panFlag && m_state.mode != kModeZoom && m_pDoc != nullptr) {
    const int dx = m_nav.cursor.x - m_nav.mouse.x;
    const int dy = m_nav.cursor.y - m_nav.mouse.y;
    m_paint.compositeOffset.x += dx;
    m_paint.compositeOffset.y += dy;
    PanPoint().x += dx;
    PanPoint().y += dy;
    m_nav.cursor = m_nav.mouse;
  }

  // The cursor follows the mouse only while a button is held (DragPan): a cursor moved by the
  // keys, and a pick made with them, stay where they are when the mouse moves.
  DragPan(buttons, point);
  bool finished = false;
  switch (m_state.mode) {
    case kModeAddingRoom:
      finished = DragPlacementCursor(buttons, point);
      break;
    case kModeEdit:
      finished = EditModeMouseMove(buttons, point);
      break;
    case kModeZoom:
    case kModePan:
    case kModeZoomToWindow:
    case kModeQueryDistance:
      finished = ZoomPanDrag(buttons, point);
      break;
    default:
      break;
  }
  if (finished) return;

  if (m_state.promptStep == kStepNone && m_pDoc != nullptr) {
    CPrecisionPoint world;
    ScreenToWorld(m_nav.cursor, world);
    m_pDoc->m_lastClick = world;
    ShowCoordinates(CoordinatesText(world));
  }
  if (m_state.promptStep == kStepAddLinesBetweenPoints) FindNearestPoint(1);
  // Dragging with the left button while a beam or symbol is entered freehand places it as it goes.
  const bool beamEntry = IsPaneOpen(m_panes.beam) && m_panes.beam->entryCounter > 0 && m_panes.beam->freehandMode > 0;
  const bool symbolEntry = IsPaneOpen(m_panes.newSymbol) && m_panes.newSymbol->freehandMode > 0;
  if (m_state.promptStep == kStepPlaceSymbol && buttons == MK_LBUTTON && (beamEntry || symbolEntry) &&
      m_pDoc != nullptr) {
    CPrecisionPoint world;
    ScreenToWorld(m_nav.cursor, world);
    if (m_pDoc->m_bGridSnap == 1) {
      world.x = SnapToSpacing(world.x, m_pDoc->m_dMajorGrid);
      world.y = SnapToSpacing(world.y, m_pDoc->m_dMajorGrid);
    } else if (m_capture.snapMode == 1) {
      if (const CPrecisionPoint* vertex = FindNearestVertexOfAnyRoom()) world = *vertex;
    }
    m_pDoc->m_lastClick = world;
    FreehandPlacement(world);
  }
}

std::string CKOVView::CoordinatesText(const CPrecisionPoint& world) const {
  const int units = AppSettings().m_UnitsOfMeasure;
  if (units == CUnits::kFeetAndInches) {
    CUnits converter;
    converter.m_nDenominator = CUnits::DenominatorForSmallestFraction(AppSettings().m_SmallestFraction);
    auto feetAndInches = [&converter](double metres) {
      converter.m_dMeters = metres;
      if (converter.Convert(CUnits::kMetres, CUnits::kFeetAndInches) == 0) return FormatC("%.3f", metres);
      return converter.m_strFeetInches;
    };
    const std::string x = feetAndInches(world.x);
    return x + " , " + feetAndInches(world.y);
  }
  double x = world.x;
  double y = world.y;
  // In metres the coordinates shown follow the grid the cursor would snap to.
  if (units == CUnits::kMetres && m_pDoc != nullptr && m_pDoc->m_bGridSnap != 0) {
    x = SnapToSpacing(x, m_pDoc->m_dMajorGrid);
    y = SnapToSpacing(y, m_pDoc->m_dMajorGrid);
  }
  return FormatC("%.3f , %.3f", x, y);
}

// --- Toggles -------------------------------------------------------------------------------

void CKOVView::OnSnapGrid() {
  if (m_pDoc != nullptr) m_pDoc->m_bGridSnap = m_pDoc->m_bGridSnap != 0 ? 0 : 1;
}

void CKOVView::OnToggleAutoZoom() {
  if (m_pDoc != nullptr) m_pDoc->m_bAutomaticZoom = m_pDoc->m_bAutomaticZoom != 0 ? 0 : 1;
}

void CKOVView::OnHideSymbols() {
  if (m_pDoc == nullptr) return;
  m_pDoc->m_bHideSymbols = m_pDoc->m_bHideSymbols != 0 ? 0 : 1;
  m_state.symbolsHidden = m_pDoc->m_bHideSymbols != 0;
  InvalidateAll();
}

void CKOVView::OnToggleSymbols() {
  OnHideSymbols();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
}

// --- Display modes -------------------------------------------------------------------------

void CKOVView::OnView3D() {
  if (m_pDoc == nullptr) return;
  const bool fromElevation = m_pDoc->m_nDisplayMode == kDisplayElevation;
  m_pDoc->m_nDisplayMode = kDisplay3D;
  if (fromElevation) ShowRestingPrompt();
  // Only the toggles stay available in 3D: the mode is stored without its entry steps.
  m_state.mode = 1;
  m_pDoc->SetModifiedFlag();
  if (m_pDoc->m_nPreviousDisplayMode != kDisplay3D) {
    m_pDoc->m_dSavedPlanScale = m_pDoc->m_dScale;
    m_pDoc->m_dSavedPanX = PanPoint().x;
    m_pDoc->m_dSavedPanY = PanPoint().y;
    m_nav.planViewSaved = true;
  }
  ZoomTo(1);
  m_pDoc->m_nPreviousDisplayMode = kDisplay3D;
  InvalidateAll();
}

void CKOVView::OnViewPlan() {
  if (m_pDoc == nullptr) return;
  const bool fromElevation = m_pDoc->m_nDisplayMode == kDisplayElevation;
  m_pDoc->m_nDisplayMode = kDisplayPlan;
  m_state.mode = 0;
  if (fromElevation) ShowRestingPrompt();
  m_pDoc->SetModifiedFlag();
  // The plan view saved on entering 3D comes back; a drawing that was not shown in 3D since it
  // was made or opened keeps its own scale and pan (the saved values belong to another drawing).
  if (m_nav.planViewSaved) {
    m_pDoc->m_dScale = m_pDoc->m_dSavedPlanScale;
    PanPoint().x = m_pDoc->m_dSavedPanX;
    PanPoint().y = m_pDoc->m_dSavedPanY;
  }
  m_pDoc->m_nPreviousDisplayMode = kDisplayPlan;
  InvalidateAll();
}

void CKOVView::OnViewElevation() {
  if (m_pDoc == nullptr) return;
  m_pDoc->m_nDisplayMode = kDisplayElevation;
  m_pDoc->SetModifiedFlag();
  BuildPlaneSection();
  // The prompt says why the view may be empty (a step under way keeps its own prompt).
  if (m_state.promptStep == 0) ShowRestingPrompt();
  m_pDoc->m_nPreviousDisplayMode = kDisplayElevation;
  InvalidateAll();
}

void CKOVView::OnFloors() {
  ShowFloorsDialog();
  InvalidateAll();
}

// --- Preferences, help, calculator -------------------------------------------------------

void CKOVView::ApplyPreferences() {
  // Pens and brushes follow the background; the left pane's colours follow the view's.
  ApplyColourScheme();
  Shell().RefreshLeftPane();
  if (m_pDoc != nullptr) m_state.symbolsHidden = m_pDoc->m_bHideSymbols != 0;
  // The mode is entered again so that what it hides follows the new settings.
  SetMode(m_state.mode);
  InvalidateAll();
}

void CKOVView::OnHelpContents() {
  Shell().ShowHelp();
}

void CKOVView::OnShowCalculator() {
  Shell().Dialogs().ShowCalculator();
}

// --- The query and select-rooms panes ------------------------------------------------------

void CKOVView::OnQueryDistance() {
  if (m_panes.query && m_panes.query->isVisible()) return;
  if (!m_panes.query) m_panes.query = new CQueryDlg(this);
  m_panes.query->Create();
  setFocus();
  SaveMode();
  SaveMode2();
  m_nav.anchor.x = -1;
  m_capture.queryFirstPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.querySecondPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  m_capture.queryLineShown = false;
  SetMode(kModeQueryDistance);
  RepaintOverlay();
}

void CKOVView::OnQueryClosed() {
  if (m_panes.query) m_panes.query->hide();
  RestoreMode();
  InvalidateAll();
}
