// Display commands and mouse tracking: the toggles and display modes of the View tab, the
// preferences, settings and units dialogs, help and the calculator, the query and select-rooms
// panes' reports, and what a mouse move does before any tool sees it.

#include <QAction>
#include <QKeySequence>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SettingsDialogs.h"
#include "app/SplitterFrame.h"
#include "app/Units.h"
#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

// The modes the view's mode-move step belongs to: realtime zoom, pan, zoom window and query.
bool IsNavigationMode(int mode) {
  return mode >= 14 && mode <= 17;
}

}  // namespace

void CKOVView::DefineCommands(CommandRegistry& commands) {
  // Navigation.
  commands.Define(
      ID_ZOOMTOFIT, "Extents", [this] { OnZoomToFit(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_Z));
  commands.Define(ID_VIEW_ZOOM_PREVIOUS, "Previous", [this] { OnViewZoomPrevious(); });
  commands.Define(
      ID_VIEW_ZOOMTOFIRROOM, "Room", [this] { OnViewZoomToFitRoom(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_R));
  commands.Define(
      ID_VIEW_ZOOMTOFITWALL, "Wall Length", [this] { OnViewZoomToFitWall(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_W));
  commands.Define(
      ID_ZOOMTOPATH, "Pa&th", [this] { OnZoomToPath(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_H));
  commands.Define(ID_VIEW_ZOOMTOWINDOW, "Window", [this] { OnViewZoomToWindow(); });
  commands.Define(ID_ZOOMMODE, "Realtime", [this] { OnZoomMode(); });
  commands.Define(ID_PANMODE, "Pan", [this] { OnPanMode(); });
  commands.Define(ID_CENTER_ON_CAPTURE, "Centre", [this] {
    CenterOnCapturePoint();
    // Centring only moves the pan; the command shows the result.
    InvalidateAll();
  });

  // Display.
  commands.Define(
      IDC_HIDE_SYMBOLS, "Hide Symbols", [this] { OnHideSymbols(); },
      [this](CommandState& st) {
        st.checkable = true;
        st.checked = m_pDoc != nullptr && m_pDoc->m_bHideSymbols == 1;
      });
  commands.Define(ID_TOGGLE_SYMBOLS, "Toggle Symbols", [this] { OnToggleSymbols(); });
  commands.Define(
      ID_VIEWPLAN, "Plan", [this] { OnViewPlan(); },
      [this](CommandState& st) {
        st.checkable = true;
        st.checked = m_pDoc != nullptr && m_pDoc->m_nDisplayMode != 3;
      });
  commands.Define(ID_VIEWELEVATION, "Elevation", [this] { OnViewElevation(); });
  commands.Define(
      ID_VIEW3D, "3D", [this] { OnView3D(); },
      [this](CommandState& st) {
        st.checkable = true;
        st.checked = m_pDoc != nullptr && m_pDoc->m_nDisplayMode == 3;
      });
  commands.Define(ID_FLOORS, "Floors", [this] { OnFloors(); });
  commands.Define(ID_OPTIONS, "Preferences...", [this] { OnOptions(); });
  commands.Define(ID_FILE_SETTINGS, "Settings...", [this] { OnSettings(); });
  commands.Define(ID_UNITS, "Units...", [this] { OnUnits(); });
  commands.Define(
      ID_QUERY_DISTANCE_WALLWALL, "Distance", [this] { OnQueryDistance(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_Q));

  // The keys work wherever the main window is active, before the view's own key handling.
  for (int id : {ID_ZOOMTOFIT, ID_VIEW_ZOOMTOFIRROOM, ID_VIEW_ZOOMTOFITWALL, ID_ZOOMTOPATH, ID_QUERY_DISTANCE_WALLWALL})
    addAction(commands.ActionFor(id));
}

// --- Mouse tracking ------------------------------------------------------------------------

void CKOVView::OnMouseMove(int buttons, const ScreenPoint& point) {
  m_mouse = point;
  // Dragging the plan: the composite is shifted now and the static layer rebuilt on release.
  if (m_bPanFlag && m_nMode != 14 && m_pDoc != nullptr) {
    const int dx = m_cursor.x - m_mouse.x;
    const int dy = m_cursor.y - m_mouse.y;
    m_compositeOffset.x += dx;
    m_compositeOffset.y += dy;
    PanPoint().x += dx;
    PanPoint().y += dy;
    m_cursor = m_mouse;
  }

  DragPan(buttons, point);
  // DragPan answers only to a held left or middle button; without one the cursor follows the
  // mouse all the same (outside the realtime zoom, whose drag measures from a fixed start).
  if ((buttons & (MK_LBUTTON | MK_MBUTTON)) == 0) {
    RepaintOverlay();
    if (m_nMode != 14) m_cursor = point;
  }
  // The placement cursor of room capture (mode 2) and the item drags of the edit mode (12)
  // join here when those tools exist.
  if (IsNavigationMode(m_nMode) && ZoomPanDrag(buttons, point)) return;

  if (m_nPromptStep == 0 && m_pDoc != nullptr) {
    CPrecisionPoint world;
    ScreenToWorld(m_cursor, world);
    m_pDoc->m_lastClick = world;
    ShowCoordinates(CoordinatesText(world));
  }
  // Still to join here: the highlight of the nearest plane point while a plane point is picked
  // (waits for planes and sections), and the freehand placement of beams and symbols with the
  // left button held (waits for the beam and symbol panes).
}

std::string CKOVView::CoordinatesText(const CPrecisionPoint& world) const {
  const int units = m_pApp != nullptr ? m_pApp->m_UnitsOfMeasure : CUnits::kMetres;
  if (units == CUnits::kFeetAndInches) {
    CUnits converter;
    converter.m_nDenominator = CUnits::DenominatorForSmallestFraction(m_pApp->m_SmallestFraction);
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
  m_bHideSymbolsNow = m_pDoc->m_bHideSymbols != 0;
  InvalidateAll();
}

void CKOVView::OnToggleSymbols() {
  OnHideSymbols();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
}

// --- Display modes -------------------------------------------------------------------------

void CKOVView::OnView3D() {
  if (m_pDoc == nullptr) return;
  const bool fromElevation = m_pDoc->m_nDisplayMode == 2;
  m_pDoc->m_nDisplayMode = 3;
  if (fromElevation) ShowRestingPrompt();
  // Only the toggles stay available in 3D: the mode is stored without its entry steps.
  m_nMode = 1;
  m_pDoc->SetModifiedFlag();
  if (m_pDoc->m_nPreviousDisplayMode != 3) {
    m_pDoc->m_dSavedPlanScale = m_pDoc->m_dScale;
    m_pDoc->m_dSavedPanX = PanPoint().x;
    m_pDoc->m_dSavedPanY = PanPoint().y;
    m_bPlanViewSaved = true;
  }
  ZoomTo(1);
  m_pDoc->m_nPreviousDisplayMode = 3;
  InvalidateAll();
}

void CKOVView::OnViewPlan() {
  if (m_pDoc == nullptr) return;
  const bool fromElevation = m_pDoc->m_nDisplayMode == 2;
  m_pDoc->m_nDisplayMode = 1;
  m_nMode = 0;
  if (fromElevation) ShowRestingPrompt();
  m_pDoc->SetModifiedFlag();
  // The plan view saved on entering 3D comes back; a drawing that was not shown in 3D since it
  // was made or opened keeps its own scale and pan (the saved values belong to another drawing).
  if (m_bPlanViewSaved) {
    m_pDoc->m_dScale = m_pDoc->m_dSavedPlanScale;
    PanPoint().x = m_pDoc->m_dSavedPanX;
    PanPoint().y = m_pDoc->m_dSavedPanY;
  }
  m_pDoc->m_nPreviousDisplayMode = 1;
  InvalidateAll();
}

void CKOVView::OnViewElevation() {
  if (m_pDoc == nullptr) return;
  m_pDoc->m_nDisplayMode = 2;
  m_pDoc->SetModifiedFlag();
  // The section along the plane line is built here once planes and sections exist; until then
  // the prompt says why the view is empty (a step under way keeps its own prompt).
  if (m_nPromptStep == 0) ShowRestingPrompt();
  m_pDoc->m_nPreviousDisplayMode = 2;
  InvalidateAll();
}

void CKOVView::OnFloors() {
  // The floors dialog opens here once it exists.
  InvalidateAll();
}

// --- Dialogs -------------------------------------------------------------------------------

void CKOVView::OnOptions() {
  RunOptionsDialog();
}

void CKOVView::RunOptionsDialog() {
  if (m_pDoc == nullptr) return;
  CKOVDoc& doc = *m_pDoc;
  COptionsDlg dlg(this);
  dlg.m_dMajorGridSpacing = doc.m_dMajorGrid;
  dlg.m_dMinorGridSpacing = doc.m_dMinorGrid;
  dlg.m_bShowGrid = doc.m_bShowGrid;
  dlg.m_bGridSnap = doc.m_bGridSnap;
  dlg.m_bShowPaths = doc.m_bShowPaths;
  dlg.m_bHideSymbols = doc.m_bHideSymbols;
  dlg.m_bShowAttributes = doc.m_bShowAttributes;
  dlg.m_bHighlightComplete = doc.m_bHighlightCompleteRooms;
  dlg.m_bAutomaticZoom = doc.m_bAutomaticZoom;
  dlg.m_nReserved = doc.m_nReserved;
  if (m_pApp != nullptr) {
    dlg.m_nBackground = m_pApp->m_BackGroundBlack != 0 ? 0 : 1;
    dlg.m_bSkipRoomDialog = m_pApp->m_NoRoomDialog;
    dlg.m_bShowMidPoints = m_pApp->m_ShowMidPoints;
    dlg.m_bPathRoomDialog = m_pApp->m_PathThenRoomDlg;
    dlg.m_bSingleApplication = m_pApp->m_SingleInstance;
    dlg.m_nQuickSymbolCols = m_pApp->m_QuickSymbolCols;
    dlg.m_bQuickSymbolAtStartup = m_pApp->m_QuickSymbolAtStartup;
    dlg.m_nToolbarLargeIcons = m_pApp->m_ToolbarLargIcons;
  }

  if (dlg.exec() == QDialog::Accepted) {
    doc.m_dMajorGrid = dlg.m_dMajorGridSpacing;
    doc.m_dMinorGrid = dlg.m_dMinorGridSpacing;
    doc.m_bShowGrid = dlg.m_bShowGrid;
    doc.m_bGridSnap = dlg.m_bGridSnap;
    doc.m_bAutomaticZoom = dlg.m_bAutomaticZoom;
    if (m_pApp != nullptr) m_pApp->m_BackGroundBlack = dlg.m_nBackground == 0 ? 1 : 0;
    // Pens and brushes follow the background.
    ApplyColourScheme();
    if (m_pApp != nullptr) {
      m_pApp->m_NoRoomDialog = dlg.m_bSkipRoomDialog;
      m_pApp->m_ShowMidPoints = dlg.m_bShowMidPoints;
    }
    if (CHelpView* left = GetHelpView()) left->RefreshControls();
    doc.m_bShowPaths = dlg.m_bShowPaths;
    doc.m_bHideSymbols = dlg.m_bHideSymbols;
    m_bHideSymbolsNow = doc.m_bHideSymbols != 0;
    doc.m_bShowAttributes = dlg.m_bShowAttributes;
    doc.m_bHighlightCompleteRooms = dlg.m_bHighlightComplete;
    if (m_pApp != nullptr) {
      m_pApp->m_SingleInstance = dlg.m_bSingleApplication;
      m_pApp->m_ToolbarLargIcons = dlg.m_nToolbarLargeIcons;
    }
    // The mode is entered again so that what it hides follows the new settings.
    SetMode(m_nMode);
    if (m_pApp != nullptr) {
      m_pApp->m_PathThenRoomDlg = dlg.m_bPathRoomDialog;
      // An open quick-symbol palette is laid out again with the new column count once that
      // pane exists; a closed one uses the count when it next opens.
      m_pApp->m_QuickSymbolCols = dlg.m_nQuickSymbolCols;
      m_pApp->m_QuickSymbolAtStartup = dlg.m_bQuickSymbolAtStartup;
      m_pApp->SaveSettings();
    }
    doc.SetModifiedFlag();
  }
  InvalidateAll();
}

void CKOVView::OnSettings() {
  if (m_pDoc == nullptr) return;
  CFileSettingsDlg dlg(this, m_pDoc, m_pApp);
  dlg.m_nBackupInterval =
      m_pDoc->m_nAutosaveInterval > 0 ? static_cast<unsigned>(m_pDoc->m_nAutosaveInterval / 60000) : 0;
  if (m_pApp != nullptr) {
    dlg.m_strLayerFile = m_pApp->m_LayerFileName;
    dlg.m_strTemplateFile = m_pApp->m_TemplatePath;
    dlg.m_bUseTemplate = m_pApp->m_UseTemplate;
    dlg.m_bUseFileNamingDlg = m_pApp->m_UseFileNamingDlg;
  }
  if (dlg.exec() == QDialog::Accepted) {
    m_pDoc->m_nAutosaveInterval = static_cast<int>(dlg.m_nBackupInterval) * 60000;
    // The backup timer starts over with the new interval.
    StartBackupTimer();
    m_bBackupTimerStarted = true;
    m_nDeferredBackupTicks = 0;
    if (m_pApp != nullptr) {
      m_pApp->m_TemplatePath = dlg.m_strTemplateFile;
      m_pApp->m_UseTemplate = dlg.m_bUseTemplate;
      m_pApp->m_UseFileNamingDlg = dlg.m_bUseFileNamingDlg;
    }
  }
  if (m_pApp != nullptr) m_pApp->SaveSettings();
}

void CKOVView::OnUnits() {
  if (m_pApp == nullptr) return;
  CUnitsDlg dlg(m_pApp->m_UnitsOfMeasure, m_pApp->m_SmallestFraction, this);
  if (dlg.exec() != QDialog::Accepted) return;
  // Stored with the other settings when they are next saved.
  m_pApp->m_UnitsOfMeasure = dlg.m_nUnits;
  m_pApp->m_SmallestFraction = dlg.m_nFraction;
}

void CKOVView::OnHelpContents() {
  if (CSplitterFrame* frame = m_pApp != nullptr ? m_pApp->MainFrame() : nullptr) frame->WinHelp();
}

void CKOVView::OnShowCalculator() {
  if (CHelpView* left = GetHelpView()) left->OnShowCalculator();
}

// --- The query and select-rooms panes ------------------------------------------------------

void CKOVView::OnQueryDistance() {
  if (m_pQueryDlg && m_pQueryDlg->isVisible()) return;
  if (!m_pQueryDlg) m_pQueryDlg = new CQueryDlg(this);
  m_pQueryDlg->Create();
  setFocus();
  SaveMode();
  SaveMode2();
  m_anchor.x = -1;
  m_pQueryFirstPoint = std::make_unique<CPrecisionPoint>(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
  SetMode(17);
  RepaintOverlay();
}

void CKOVView::OnQueryClosed() {
  if (m_pQueryDlg) m_pQueryDlg->hide();
  RestoreMode();
  InvalidateAll();
}

void CKOVView::OnSelectRoomsDone(int result) {
  CSelectRoomsDlg* pane = m_pSelectRoomsDlg.data();
  if (result == 1) {
    m_selectedRooms.RemoveAll();
    // The rooms chosen when OK was pressed, as far as the drawing still holds them.
    if (pane != nullptr && m_pDoc != nullptr)
      for (CRoom* room : pane->m_rooms)
        if (m_pDoc->m_rooms.IndexOf(room) >= 0) m_selectedRooms.Add(room);
    ShowSelectionAndRepaint();
  } else if (result == 2) {
    InvalidateAll();
    SetMode(0);
  } else {
    return;
  }
  if (pane != nullptr) pane->hide();
}
