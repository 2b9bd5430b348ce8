#pragma once
// The drawing view: the one window that shows the plan and takes the user's pointing, for every
// drawing of the run. It holds what painting and interaction need between messages: the two
// off-screen layers and their repaint flags, the colour table with its pens and brushes, the
// current region and the regions drawn with it, the mode and prompt step, the cursor, the zoom
// history and the modeless panes of the tools.
//
// The implementation is split by concern:
//   KOVView.cpp       the object, set-up for a drawing, Qt events, the model's view interface
//   ViewPaint.cpp     the paint passes and the repaint protocol
//   ViewBackground.cpp background, grids, origin cross and control stations
//   ViewOverlay.cpp   cursor marks, rubber bands and the bearing arrow
//   View3D.cpp        the isometric wireframe
//   ViewTransform.cpp world-to-screen, zoom, pan, zoom history, snapping
//   ViewHitTest.cpp   the searches under the cursor and the extents boxes
//   ViewCommands.cpp  display commands and mouse tracking
//   ViewModes.cpp     modes and prompt steps

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "model/AttributeData.h"
#include "model/ColourScheme.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/RoomSet.h"
#include "model/ViewHost.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Timers.h"
#include "view/CallbackRegistry.h"

class CKOVApp;
class CommandRegistry;
class CQueryDlg;
class CSelectRoomsDlg;
class QtDrawingContext;

// One window of the zoom history: the plan positions of its top-left and bottom-right pixels.
class CScreenView {
 public:
  CScreenView(const CPrecisionPoint& first, const CPrecisionPoint& second)
      : m_pFirst(std::make_unique<CPrecisionPoint>(first)), m_pSecond(std::make_unique<CPrecisionPoint>(second)) {}
  std::unique_ptr<CPrecisionPoint> m_pFirst;
  std::unique_ptr<CPrecisionPoint> m_pSecond;
};
class CScreenViewArray : public OwningArray<CScreenView> {};

// A plan point that has not been set holds kUnsetCoordinate (model/Geometry.h) in x, y and z.
inline bool IsUnsetPoint(const CPrecisionPoint& p) {
  return p.x == kUnsetCoordinate && p.y == kUnsetCoordinate && p.z == kUnsetCoordinate;
}

// Mouse button bits of the view's handlers (the window system's MK_ values).
inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;

// Virtual-key numbers the navigation keys use.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_MINUS = 0xBD;

// The view's own messages.
inline constexpr int UWM_SHOW_SELECTION = WM_USER + 7;
inline constexpr int UWM_QUERY_CLOSED = WM_USER + 10;
inline constexpr int UWM_SELECTROOMS_DONE = WM_USER + 12;

// Command ids of the view.
inline constexpr int ID_ZOOMTOFIT = 32782;
inline constexpr int ID_CENTER_ON_CAPTURE = 32787;
inline constexpr int ID_TOGGLE_SYMBOLS = 32779;
inline constexpr int ID_VIEWPLAN = 32791;
inline constexpr int ID_VIEWELEVATION = 32792;
inline constexpr int ID_VIEW3D = 32793;
inline constexpr int ID_OPTIONS = 32806;
inline constexpr int ID_FLOORS = 32812;
inline constexpr int ID_ZOOMMODE = 32823;
inline constexpr int ID_PANMODE = 32824;
inline constexpr int ID_VIEW_ZOOMTOFIRROOM = 32838;
inline constexpr int ID_VIEW_ZOOMTOWINDOW = 32886;
inline constexpr int ID_FILE_SETTINGS = 32891;
inline constexpr int ID_UNITS = 32927;
inline constexpr int ID_VIEW_ZOOM_PREVIOUS = 32934;
inline constexpr int ID_QUERY_DISTANCE_WALLWALL = 32958;
inline constexpr int ID_VIEW_ZOOMTOFITWALL = 32980;
inline constexpr int ID_VIEW_QUICKSYMBOLDIALOG = 33058;
inline constexpr int ID_ZOOMTOPATH = 33079;
inline constexpr int IDC_HIDE_SYMBOLS = 1016;

class CKOVView : public QWidget, public ViewHost, public MessageReceiver {
  Q_OBJECT

 public:
  CKOVView(CKOVDoc* doc, CKOVApp* app, QWidget* parent = nullptr);
  ~CKOVView() override;

  CKOVDoc* GetDocument() override { return m_pDoc; }
  CKOVApp* GetApp() const { return m_pApp; }

  // The dialog that keypad keys go to when no pane is shown; set while a dialog is active.
  QWidget* ActiveDialog() const { return m_pActiveDialog; }
  void SetActiveDialog(QWidget* dialog) { m_pActiveDialog = dialog; }

  // Defines the view's commands in the frame's registry.
  void DefineCommands(CommandRegistry& commands);

  // --- Set-up for a new or opened drawing (KOVView.cpp) -------------------------------------
  void OnInitialUpdate();
  void ResetView();
  // The current region of every room is recomputed and bound to this view's document.
  void RelinkRooms();
  // The index of the region's room in the document's room list, -1 when it has none.
  int GetRoomIndex(const CRegion* region) const;

  // --- Colours (KOVView.cpp) ---------------------------------------------------------------
  const ColourTable& Colours() const { return m_colours; }
  const PenTable& Pens() const { return m_pens; }
  const BrushTable& Brushes() const { return m_brushes; }
  // Switches to the scheme of the application's background setting.
  void ApplyColourScheme();
  // The scheme a drawing pass draws a room with: grey for referenced rooms, else the normal one.
  void UseGreyScheme();
  void UseEraseSets();

  // --- Painting (ViewPaint.cpp) ------------------------------------------------------------
  // One paint: the passes the repaint flags ask for, into the layers, then the composite (or
  // the overlay rectangle of it) onto the window image, then the overlay.
  void OnDraw();
  void InvalidateAll() override;
  void InvalidateAllAndHighlight();
  void ShowSelectionAndRepaint() override;
  void ShowSelectionAndRedrawRegion();
  void RepaintOverlay();
  bool DrawStaticPlan(DrawingContext& dc);
  void DrawCurrentRegions(DrawingContext& dc);
  void EraseCurrentRegion(DrawingContext& dc);
  void DrawSelectionHighlight(DrawingContext& dc);
  void FillBackground(DrawingContext& dc);
  // How a region is drawn in the current state (pens, transform, prompt steps); the label
  // colours of the normal passes.
  RegionDrawing RegionDrawingFor(bool showContents) const;
  // The window as last painted (what the user sees), and the two layers.
  const QImage& WindowImage() const { return m_windowImage; }
  const QImage& StaticLayer() const { return m_staticBitmap; }
  const QImage& CompositeLayer() const { return m_compositeBitmap; }

  // --- Background, grid and stations (ViewBackground.cpp) -----------------------------------
  void DrawBackgroundAndGrid(DrawingContext& dc, int drawGrid);
  void DrawStations(DrawingContext& dc);

  // --- Overlay (ViewOverlay.cpp) -----------------------------------------------------------
  void DrawOverlay(DrawingContext& dc);
  void DrawBearingArrow(DrawingContext& dc, const CPrecisionPoint& at);

  // --- 3D (View3D.cpp) ---------------------------------------------------------------------
  // (x, y): the projected point's offset from the window centre, before the 3D screen offset.
  void ProjectIsometric(int& x, int& y, const CPrecisionPoint& p, double z, double beta, double alpha) const;
  void Draw3DWireframe(DrawingContext& dc);
  // The static layer's 3D step: every room's wireframe.
  void DrawStatic3D(DrawingContext& dc);

  // --- Transform, zoom, pan, snapping (ViewTransform.cpp) ----------------------------------
  // Window size as the transform sees it (the widget's current size).
  int WindowWidth() const { return width(); }
  int WindowHeight() const { return height(); }
  // The transform's scale (a stored scale that is not a positive finite number counts as the
  // default 10) and pan offset in pixels ((0, 0) while a damaged drawing has no pan point).
  double ViewScale() const;
  double PanX() const;
  double PanY() const;
  // The document's pan point, made at (0, 0) when the drawing has none.
  CPrecisionPoint& PanPoint();
  void WorldToScreen(const CPrecisionPoint& world, ScreenPoint& screen) const;
  void ScreenToWorld(const ScreenPoint& screen, CPrecisionPoint& world) const;
  void ScreenToWorld(const ScreenPoint& window, double& x, double& y) override;
  void ScreenToWorldKeepZ(const ScreenPoint& screen, CPrecisionPoint& world) const;
  void SetZoom(double scale);
  void ZoomTo(int kind);
  void PushScreenView();
  void OnZoomToFit();
  void OnViewZoomPrevious();
  void OnViewZoomToFitRoom();
  void OnViewZoomToFitWall();
  void OnZoomToPath();
  void OnViewZoomToWindow();
  void OnZoomMode();
  void OnPanMode();
  void GetSnappedCursorPoint(CPrecisionPoint& out);
  void GetSnappedCursorScreenPoint(ScreenPoint& out);
  void CenterOnCapturePoint();
  // Key flags: the repeat state (16000 and above: the key was already down).
  bool PanByKey(int virtualKey, int keyFlags);
  void OnMouseWheel(int delta);
  void DragPan(int buttons, const ScreenPoint& point);
  bool ZoomPanKey(int virtualKey);
  bool ZoomPanMouseMove(int buttons, const ScreenPoint& point);
  bool ZoomPanDrag(int buttons, const ScreenPoint& point);
  // The clicks of the zoom-window step: the first sets the anchor, the second zooms.
  void ZoomWindowClick(const ScreenPoint& point);

  // --- Hit tests and extents (ViewHitTest.cpp) ---------------------------------------------
  CRegion* FindRoomAtCursorRegion();
  void FindRoomAtCursor() override { FindRoomAtCursorRegion(); }
  CRegion* FindRegionAtCursor(int includeBeamRooms);
  bool FindRegionAtCursorDistance(double& distance) override;
  int PickRegionForObject(const CRoom* room);
  int PickRoomAtCursor();
  int NearestVertex() override;
  void NearestWall();
  CPrecisionPoint* FindNearestVertexOfAnyRoom();
  void SnapToAreaOutline(CPrecisionPoint& point);
  CPrecisionPoint& NearestPerpendicularPoint(CPrecisionPoint& out, const CPrecisionPoint& point);
  std::unique_ptr<CLine> FindWallNearPoint(const CPrecisionPoint& point);
  int FindNearestStation() override;
  CPrecisionPoint* FindNearestPoint(int redraw);
  std::pair<int, int> FindAreaAtCursor(const ScreenPoint& point);
  int IsAnyRegionVisible();
  void SetAllRoomsSelected(int flag);
  void ClearRoomSelectionFlags();
  void OnKeySelectPlaneWall(int virtualKey);
  void GetPlanExtents(CPrecisionPoint& min, CPrecisionPoint& max);
  void GetElevationExtents(CPrecisionPoint& min, CPrecisionPoint& max);
  void GetRoomExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max);
  void GetPathExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max);
  void Get3DExtents(CPrecisionPoint& min, CPrecisionPoint& max);
  void GetRoomElevationExtents(const CRoom& room, CPrecisionPoint& min, CPrecisionPoint& max);
  // The symbol grip nearest the cursor becomes the grip point (a later capture tool refines it).
  void PickSymbolByGrip(int flag);

  // --- Display commands and mouse tracking (ViewCommands.cpp) ------------------------------
  void OnMouseMove(int buttons, const ScreenPoint& point);
  void OnSnapGrid();
  void OnToggleAutoZoom();
  void OnHideSymbols();
  void OnToggleSymbols();
  void OnViewPlan();
  void OnViewElevation();
  void OnView3D();
  void OnFloors();
  void OnOptions();
  void RunOptionsDialog();
  void OnSettings();
  void OnUnits();
  void OnHelpContents();
  void OnShowCalculator();
  void OnQueryDistance();
  // The panes report back: the query pane closed; the select-rooms pane's OK (1) or Cancel (2).
  void OnQueryClosed();
  void OnSelectRoomsDone(int result);
  // The left pane's coordinates text of a plan point, in the user's units.
  std::string CoordinatesText(const CPrecisionPoint& world) const;

  // --- Modes and prompt steps (ViewModes.cpp) -----------------------------------------------
  void SetMode(int mode);
  void SetPrompt(int step);
  void SaveMode();
  void RestoreMode();
  void SaveMode2();
  void RestoreMode2();
  void ShowCoordinates(const std::string& text);
  void ShowPromptText(const std::string& text);
  void ShowModeText(const std::string& text);
  // The prompt of no step: empty, or in the elevation display what it is and how to leave it.
  void ShowRestingPrompt();
  // Old names kept by the left pane.
  void SetModeText(const std::string& text) { ShowModeText(text); }
  void SetPromptText(const std::string& text) { ShowPromptText(text); }

  // Whether the wall-length pane is open (a layer chosen then goes to the selected wall).
  bool WallLengthPaneOpen() const { return m_pWallLengthDlg != nullptr && m_pWallLengthDlg->isVisible(); }

  // --- ViewHost ------------------------------------------------------------------------------
  int GetSelectedLayerIndex() override;
  void SetKeypadDistance(const std::string& text) override;
  CRegion* GetCurrentRegion() override { return m_pCurrentRegion; }
  void SetCurrentRegion(CRegion* region) override { m_pCurrentRegion = region; }
  CRegion* GetSecondRegion() override { return m_pSecondRegion; }
  void SetSecondRegion(CRegion* region) override { m_pSecondRegion = region; }
  ScreenRect GetSelectionRect() override { return {}; }
  ScreenSize GetWindowSize() override { return ScreenSize{width(), height()}; }
  int GetPromptStep() override { return m_nPromptStep; }
  void PlaceRoomNameLabel(CRegion&, int) override {}
  void PlaceFloorCoveringLabel(CRegion&, int) override {}
  void PlaceCeilingHeightLabels(CRegion&, int) override {}
  void PlaceFloorLevelLabel(CRegion&, int) override {}
  void DeleteRoom(CRoom& room, bool recursive) override;
  void SetDrawingAllowed(bool allowed) override { m_bDrawingAllowed = allowed; }
  void ForgetDocumentObjects() override;
  void UpdateSymbolGallery() override;
  void UpdateLayerGallery(int category, int panel, const std::string& wallLayer) override;
  void ShowBackupNotice() override;
  void HideBackupNotice() override;
  int GetDeferredBackupTicks() override { return m_nDeferredBackupTicks; }
  void SetDeferredBackupTicks(int ticks) override { m_nDeferredBackupTicks = ticks; }
  void RedrawRegion(CRegion&) override { ShowSelectionAndRepaint(); }

  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) override;

  // --- State -----------------------------------------------------------------------------
  CCallbackRegistry m_callbacks;
  CSymbolLookUpArray m_symbolLookUps;
  CRoomSet m_selectedRooms;

  // Painting
  bool m_bFirstPaintPending = false;
  bool m_bDrawingAllowed = false;
  bool m_bBackupTimerStarted = false;
  int m_nDeferredBackupTicks = 0;
  bool m_bRebuild = true;
  bool m_bRecomposite = false;
  bool m_bRegionChanged = false;
  bool m_bOverlayRepaint = false;
  bool m_bLeftClickSeen = false;
  bool m_bPreviousRegionPass = false;
  bool m_bTwoRegionsShown = false;
  bool m_bHideSymbolsNow = false;
  // Hides vertex marks while a symbol is picked (Alt+S).
  bool m_bSymbolPick = false;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  int m_nWindowWidth = 0;
  int m_nWindowHeight = 0;
  // Where the copy of the static layer into the composite starts (moved by the drag pan).
  ScreenPoint m_compositeOffset;
  // The window area the overlay covered when last drawn (corners in either order).
  ScreenRect m_overlayRect{0, 1, 1, 0};

  // Regions (not owned)
  CRegion* m_pCurrentRegion = nullptr;
  CRegion* m_pPreviousRegion = nullptr;
  CRegion* m_pSecondRegion = nullptr;
  CRegion* m_pTransformRegion = nullptr;
  CRegion* m_pBeamReturnRegion = nullptr;
  std::unique_ptr<CRegion> m_pUndoRegion;

  // Interaction
  int m_nMode = 0;
  int m_nPromptStep = 0;
  int m_nSavedMode = 0;
  int m_nSavedPromptStep = 0;
  int m_nSavedMode2 = 0;
  int m_nSavedPromptStep2 = 0;
  int m_nCaptureIndex = -1;
  double m_dBearing = 0.0;
  double m_dBaseBearing = 0.0;
  // 0 none, 1 nearest vertex, 2 perpendicular to the nearest wall, 3 symbol grip.
  int m_nSnapMode = 0;
  // Symbol-grip picking (the query pane's "Symbol" snap).
  bool m_bSymbolGripPick = false;
  CPrecisionPoint m_gripPoint{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};
  // The current capture point: path and marker capture, the bearing arrow, centring.
  std::unique_ptr<CPrecisionPoint> m_pCapturePoint;
  std::unique_ptr<CPrecisionPoint> m_pQueryFirstPoint;
  std::unique_ptr<CPrecisionPoint> m_pToolPoint1;
  std::unique_ptr<CPrecisionPoint> m_pToolPoint2;
  // The marker-pick flag of the height-marker tools, cleared by keyboard panning.
  bool m_bMarkerPick = false;
  // The walk of the plane-wall selection keys.
  int m_nWalkRoom = 0;
  int m_nWalkRegion = 0;

  // Navigation
  ScreenPoint m_cursor{-277, -277};
  ScreenPoint m_mouse;
  // First corner of the zoom window (x -1: not set yet); start of the measuring line.
  ScreenPoint m_anchor{-1, -1};
  ScreenPoint m_zoomCorner2;
  bool m_bPanFlag = false;
  int m_nMouseButtons = 0;
  int m_nKeyPanState = 0;
  bool m_bZoomWindowToggle = false;
  ScreenPoint m_realtimeZoomStart;
  double m_dRealtimeZoomScale = 0.0;
  ScreenPoint m_lastButtonDown;
  CScreenViewArray m_zoomHistory;
  // The 3D command saved the plan scale and pan for this drawing (Plan restores only then).
  bool m_bPlanViewSaved = false;

  // The modeless panes of the tools. Each is a child of the view (Qt deletes it once, with the
  // view); the slots clear themselves when a pane is deleted earlier.
  QPointer<CQueryDlg> m_pQueryDlg;
  QPointer<CSelectRoomsDlg> m_pSelectRoomsDlg;
  QPointer<QWidget> m_pNewSymbolDlg;
  QPointer<QWidget> m_pQuickSymbolDlg;
  QPointer<QWidget> m_pCalculator;
  QPointer<QWidget> m_pWallLengthDlg;
  QPointer<QWidget> m_pStairsDlg;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Notes every left button press anywhere in the program (a click may change what the window
  // shows beyond the overlay).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Draws one room or region pass in the grey scheme when it belongs to a referenced drawing.
  bool IsReferenceRoom(const CRoom* room) const;
  void DrawRegionPass(DrawingContext& dc, CRegion& region, bool erase);
  void StartBackupTimer();

  CKOVDoc* m_pDoc;
  CKOVApp* m_pApp;
  QPointer<QWidget> m_pActiveDialog;
  TimerSet m_timers;
  QPointer<QWidget> m_pBackupNotice;
  ColourTable m_colours{};
  PenTable m_pens;
  BrushTable m_brushes;
  // The two layers and what the window shows.
  QImage m_staticBitmap;
  QImage m_compositeBitmap;
  QImage m_windowImage;
};

// The single drawing view and the left pane of the main frame.
CKOVView* GetMainView();
class CHelpView;
CHelpView* GetHelpView();
void SetMainViews(CKOVView* view, CHelpView* helpView);

// The nearest multiple of the spacing, halves away from zero; the value itself when the spacing
// is not a positive finite number.
double SnapToSpacing(double value, double spacing);
