#pragma once
// The drawing view: the one window that shows the plan and takes the user's keys and pointing,
// for every drawing of the run. It holds what painting and interaction need between messages:
// the two off-screen layers and their repaint flags, the colour table with its pens and brushes,
// the current region and the regions drawn with it, the mode and prompt step, the cursor, the
// zoom history and the modeless panes of the tools. It reaches the program around it only
// through its shell (view/ViewShell.h).
//
// The implementation is split by concern:
//   KOVView.cpp        the object, set-up for a drawing, Qt events, the model's view interface
//   ViewPaint.cpp      the paint passes and the repaint protocol
//   ViewBackground.cpp background, grids, origin cross and control stations
//   ViewOverlay.cpp    cursor marks, rubber bands and the bearing arrow
//   View3D.cpp         the isometric wireframe
//   ViewTransform.cpp  world-to-screen, zoom, pan, zoom history, snapping
//   ViewHitTest.cpp    the searches under the cursor and the extents boxes
//   ViewCommands.cpp   display commands, mouse tracking, the query and select-rooms panes
//   ViewModes.cpp      modes and prompt steps (their tables: ModeTables.cpp)
//   ViewKeys.cpp       the key dispatch, the cursor and selection keys, split, merge, delete vertex
//   ViewMouse.cpp      the button dispatch: picks, long press, zoom window, distance query
//   ViewCommandEnabling.cpp  which commands each mode leaves enabled, and their check marks
//   ViewCapture.cpp, ViewClosing.cpp, ViewAdjust.cpp, ViewLabels.cpp, ViewPlacing.cpp,
//   ViewPlanes.cpp, ViewRoomTransforms.cpp: the capture and editing tools' handlers

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/AttributeData.h"
#include "model/ColourScheme.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/RegionIndex.h"
#include "model/RoomReach.h"
#include "model/RoomSet.h"
#include "model/ViewHost.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Timers.h"
#include "view/CallbackRegistry.h"
#include "view/CommandIds.h"
#include "view/ModeTables.h"
#include "view/Panes.h"
#include "view/ViewShell.h"

class CommandRegistry;
class StationDialogs;
class CQueryDlg;
class CSelectRoomsDlg;
class QtDrawingContext;
struct CommandState;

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

// A region without a selection: no item, no second index, not current; its state stays.
inline void ClearSelectionKeepState(CRegion& region) {
  region.m_nSelectedItem = -1;
  region.m_nSecondIndex = -1;
  region.m_nCurrent = 0;
}
// The same, and the region back in its normal state.
inline void ResetSelection(CRegion& region) {
  ClearSelectionKeepState(region);
  region.m_nState = kRegionStateNone;
}

// Mouse button bits of the view's handlers (the window system's MK_ values).
inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;

// Docking panes of the main frame by id.
inline constexpr int kCalculatorPaneId = 103;
inline constexpr int kQuickSymbolPaneId = 104;
inline constexpr int kFirstDialogPaneId = 105;  // 105 to 113

// A mode with its prompt step, as the two save slots keep them.
struct ModeSlot {
  int mode = kModeReady;
  int promptStep = kStepNone;
};

// Modes and prompt steps: what the user is doing and which step of it comes next.
struct ViewModeState {
  int mode = kModeReady;
  int promptStep = kStepNone;
  ModeSlot saved;                   // SaveMode: before a pane or a pick takes over
  ModeSlot saved2;                  // SaveMode2: before a zoom or pan interrupts the work
  std::uint32_t modeStartTime = 0;  // tick count, charged to the current region on leaving
  // The working copy of the document's "Hide Symbols", cleared where symbols must show.
  bool symbolsHidden = false;
};

// Where the view looks: the cursor, the mouse buttons, the zoom window and the zoom history.
struct ViewNavigation {
  ScreenPoint cursor{-277, -277};
  ScreenPoint mouse;
  // First corner of the zoom window (x -1: not set yet); start of the measuring line.
  ScreenPoint anchor{-1, -1};
  ScreenPoint zoomCorner2;
  // 1 while a button is held for panning (and while the keys pan).
  bool panFlag = false;
  int mouseButtons = 0;
  int keyPanState = 0;
  bool zoomWindowToggle = false;
  ScreenPoint realtimeZoomStart;
  double realtimeZoomScale = 0.0;
  ScreenPoint lastButtonDown;
  // The plan point of the last left press (the pan reference).
  CPrecisionPoint panReference;
  // The last press made while the pan flag was down: where and when (a long press zooms).
  ScreenPoint pressPosition;
  std::chrono::steady_clock::time_point pressTime;
  CScreenViewArray zoomHistory;
  // The 3D command saved the plan scale and pan for this drawing (Plan restores only then).
  bool planViewSaved = false;
};

// The repaint protocol's flags and the layers' sizes.
struct ViewPaintState {
  bool firstPaintPending = false;
  bool drawingAllowed = false;
  bool backupTimerStarted = false;
  int deferredBackupTicks = 0;
  bool rebuild = true;
  bool recomposite = false;
  bool regionChanged = false;
  bool overlayRepaint = false;
  bool leftClickSeen = false;
  bool previousRegionPass = false;
  bool twoRegionsShown = false;
  // Hides vertex marks while a symbol is picked (Alt+S).
  bool symbolPick = false;
  // The static layer leaves out the rooms of which nothing could show in the window, and hands
  // their layout over to be done when something reads it. Off only to compare with.
  bool leaveOutOfSight = true;
  int bitmapWidth = 0;
  int bitmapHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  // Where the copy of the static layer into the composite starts (moved by the drag pan).
  ScreenPoint compositeOffset;
  // The window area the overlay covered when last drawn (corners in either order).
  ScreenRect overlayRect{0, 1, 1, 0};
};

// The regions the view works on. None is owned but the undo copy; every one is dropped (set to
// null) before its region is deleted.
struct ViewRegions {
  CRegion* current = nullptr;
  CRegion* previous = nullptr;  // the current region before the last change
  CRegion* second = nullptr;    // the compared region, drawn with the current one
  CRegion* transform = nullptr;
  CRegion* beamReturn = nullptr;
  std::unique_ptr<CRegion> undo;  // the copy wall capture's 'U' swaps back
};

// The tools' working state: bearings, snapping, the points being measured.
struct ViewCaptureState {
  double bearing = 0.0;
  double baseBearing = 0.0;
  int captureIndex = -1;
  // 0 none, 1 nearest vertex, 2 perpendicular to the nearest wall, 3 symbol grip.
  int snapMode = 0;
  // Symbol-grip picking (the query pane's "Symbol" snap).
  bool symbolGripPick = false;
  CPrecisionPoint gripPoint{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};
  // The current capture point: path and marker capture, the bearing arrow, centring.
  std::unique_ptr<CPrecisionPoint> capturePoint;
  // The two points of the distance query (unset until clicked).
  std::unique_ptr<CPrecisionPoint> queryFirstPoint;
  std::unique_ptr<CPrecisionPoint> querySecondPoint;
  // The line between the two points of the last query, shown on the window for a moment.
  bool queryLineShown = false;
  ScreenPoint queryLineStart;
  ScreenPoint queryLineEnd;
  std::unique_ptr<CPrecisionPoint> toolPoint1;
  std::unique_ptr<CPrecisionPoint> toolPoint2;
  // The marker-pick flag of the height-marker tools, cleared by keyboard panning.
  bool markerPick = false;
  // The walk of the plane-wall selection keys.
  int walkRoom = 0;
  int walkRegion = 0;
  // 49 or 50: the step wall capture was at when closing on another room began.
  int rememberedCaptureStep = 0;
  // Continue Room: the region taken up again (by id), with its vertex count and closed flag then;
  // abandoning that capture takes away only what was added since.
  int continuedRegionId = -1;
  int continuedVertexCount = 0;
  int continuedClosed = 0;
  // The plan point moved by the keys and the mouse while a text or marker is placed, with its
  // x and y at the start of the move.
  CPrecisionPoint* movedPoint = nullptr;
  double movedStartX = 0.0;
  double movedStartY = 0.0;
  int newLineStyle = 0;       // plane tools: the style of new plane lines
  int transformStations = 0;  // 1: transforming rooms moves the stations too
  // 1 while a transformation has changed nothing since its rooms were chosen (ending it then
  // asks nothing).
  int transformUnchanged = 1;
  int triggerAtMeter = 0;  // laser meter: triggered at the meter, not from the logger
  int captureSession = 0;  // moves on when a room or path capture starts or ends
  // The first reading of the meter's two-shot difference, 0 while none is pending.
  double pendingFirstDistance = 0.0;
  // The wall a match of the bearing started from (the change-length pane's match), and its
  // index in its region.
  CLine matchLine;
  int matchedWall = -1;
};

// The modeless panes of the tools, by the view's dialog slots. The view owns every pane but the
// calculator (the shell's); a pane's window comes and goes, the object stays until its slot is
// forgotten. The query and select-rooms panes are children of the view.
struct ViewPanes {
  std::unique_ptr<ChangeLengthPane> wallLength;        // 1, the edit-wall pane
  std::unique_ptr<BraceLengthPane> braceLength;        // 2
  std::unique_ptr<NewSymbolPane> newSymbol;            // 4, on demand
  std::unique_ptr<PhotoPane> photo;                    // 5, on demand
  std::unique_ptr<StairsPane> stairs;                  // 6, on demand
  std::unique_ptr<BeamPane> beam;                      // 7
  QPointer<CQueryDlg> query;                           // 8
  std::unique_ptr<RoomPropertiesPane> roomProperties;  // 9
  QPointer<CSelectRoomsDlg> selectRooms;               // 10
  std::unique_ptr<MisclosurePane> misclosure;          // 11
  std::unique_ptr<RecessPane> recess;                  // 12
  std::unique_ptr<TileSettingPane> tileSetting;        // 13, on demand
  std::unique_ptr<FileTransformPane> fileTransform;    // 14, on demand
  std::unique_ptr<QuickSymbolPane> quickSymbol;        // 15
  QPointer<QWidget> calculator;                        // 16, the shell's
  std::unique_ptr<MarkerPane> marker;                  // 17
  std::unique_ptr<AddTextPane> addText;                // 18
  std::unique_ptr<ModifyTextPane> modifyText;          // 19, on demand
};

class CKOVView : public QWidget, public ViewHost, public MessageReceiver {
  Q_OBJECT

 public:
  // Without a shell the view works headless: nothing is shown around it, settings are defaults.
  explicit CKOVView(CKOVDoc* doc = nullptr, ViewShell* shell = nullptr, QWidget* parent = nullptr);
  ~CKOVView() override;

  CKOVDoc* GetDocument() override { return m_pDoc; }
  ViewShell& Shell() const { return *m_pShell; }
  ApplicationSettings& AppSettings() const { return m_pShell->Settings(); }

  // The dialog that keypad keys go to when no pane is shown; set while a dialog is active.
  QWidget* ActiveDialog() const;
  void SetActiveDialog(QWidget* dialog);

  // Defines the view's commands in the frame's registry, each enabled by the mode's list.
  void DefineCommands(CommandRegistry& commands);

  // --- Set-up for a new or opened drawing (KOVView.cpp) -------------------------------------
  void OnInitialUpdate();
  void ResetView();
  // The current region of every room is recomputed and bound to this view's document.
  void RelinkRooms();
  // The index of the region's room in the document's room list, -1 when it has none.
  int GetRoomIndex(const CRegion* region) const;
  // Drops every reference the view holds to the region (current, previous, compared ...),
  // before the region is deleted.
  void ForgetRegion(const CRegion* region);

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
  void LeaveOutOfSight(CRoom& room, const RegionDrawing& how, const std::shared_ptr<RegionLayout>& layout);
  void DrawCurrentRegions(DrawingContext& dc);
  void EraseCurrentRegion(DrawingContext& dc);
  void DrawSelectionHighlight(DrawingContext& dc);
  void FillBackground(DrawingContext& dc);
  // How a region is drawn in the current state (pens, transform, prompt steps); the label
  // colours of the normal passes.
  RegionDrawing RegionDrawingFor(bool showContents) const;
  // Whether the static layer leaves out the rooms of which nothing could show (on by default).
  void SetLeaveOutOfSight(bool on) { m_paint.leaveOutOfSight = on; }
  // The window as last painted (what the user sees), and the two layers.
  const QImage& WindowImage() const { return m_windowImage; }
  const QImage& StaticLayer() const { return m_staticBitmap; }
  const QImage& CompositeLayer() const { return m_compositeBitmap; }
  // The backup timer starts over with the drawing's interval.
  void StartBackupTimer();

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
  void OnView3D();
  void OnViewElevation();
  void OnFloors();
  void OnHelpContents();
  void OnShowCalculator();
  void OnQueryDistance();
  // The panes report back: the query pane closed; the select-rooms pane's OK (1) or Cancel (2).
  void OnQueryClosed();
  void OnSelectRoomsDone(int result);
  // The settings changed by the preferences box take effect in the view.
  void ApplyPreferences();
  // The left pane's coordinates text of a plan point, in the user's units.
  std::string CoordinatesText(const CPrecisionPoint& world) const;

  // --- Modes and prompt steps (ViewModes.cpp) -----------------------------------------------
  int Mode() const { return m_state.mode; }
  int PromptStep() const { return m_state.promptStep; }
  // The total-station reading choice of the "Options" box (0 TPS, 1 Manual).
  int ReadingChoice() const { return m_nReadingChoice; }
  const ModeSlot& SavedSlot() const { return m_state.saved; }
  const ModeSlot& SavedSlot2() const { return m_state.saved2; }
  std::uint32_t ModeStartTime() const { return m_state.modeStartTime; }
  bool SymbolsHidden() const { return m_state.symbolsHidden; }
  void SetSymbolsHidden(bool hidden) { m_state.symbolsHidden = hidden; }
  // Enters a mode with its side effects (reader thread, symbols shown, time counters, ribbon,
  // first step and text); the only way into a mode with a text, a ribbon context or a timer.
  void SetMode(int mode);
  // Sets the prompt step and shows its text.
  void SetPrompt(int step);
  // Where a tool stores its mode or step without the side effects of SetMode and SetPrompt.
  void StoreModeDirectly(int mode) { m_state.mode = mode; }
  void StorePromptDirectly(int step) { m_state.promptStep = step; }
  void SaveMode();
  void RestoreMode();
  void SaveMode2();
  void RestoreMode2();
  // A slot written back without the side effects (closing on another room).
  void StoreSavedSlotDirectly() {
    m_state.mode = m_state.saved.mode;
    m_state.promptStep = m_state.saved.promptStep;
  }
  void SetSavedSlot2Step(int step) { m_state.saved2.promptStep = step; }
  void SetSavedSlot2Mode(int mode) { m_state.saved2.mode = mode; }
  void ShowCoordinates(const std::string& text);
  void ShowPromptId(int stringId);
  void ShowPromptText(const std::string& text);
  void ShowModeText(const std::string& text);
  // The prompt of no step: empty, or in the elevation display what it is and how to leave it.
  void ShowRestingPrompt();
  // The laser meter's reader thread (only the meters that send their readings by themselves).
  void StartBluetoothHandler();
  void StopBluetoothHandler();
  // A word the laser meter sent by itself, read during the capture session given: a distance
  // becomes the next wall, a key code turns the bearing, zooms, deletes the previous wall or
  // takes a two-shot difference (ViewInstruments.cpp).
  void OnDeviceData(const std::string& word, int session);
  // A packed dd.mmss angle as the seven digits DDDMMSS some instruments take (5.073 -> "0050730").
  static std::string FormatNumber(double packed);
  // The next reading of the downloaded meter memory, for the panes; false when none is left.
  bool TakeBufferedReading(double& value);
  // The total station (ViewStations.cpp). A plan point relative to the instrument (addStation 1:
  // plus the AT station's position), less the target height; 1 when measured. Failures are
  // reported, also when there is no instrument at all.
  int MeasurePoint(double& x, double& y, double& z, int addStation);
  // Raw readings: angles in radians (V from the zenith), the slope distance in metres.
  int ReadInstrumentPolar(double& hz, double& v, double& d);
  int ReadInstrumentAngles(double& hz, double& v);
  // A 3D Disto turned to a bearing and a vertical angle (degrees); 1 when it took them.
  int PointInstrumentAt(double horizontal, double vertical);
  // Whether the 3D Disto was switched on in this run.
  bool DistoSwitchedOn();
  // A point on the selected plane (or on the wall chosen for a symbol or stairs) from the
  // instrument's angles alone; 1 with the point.
  int MeasurePointOnPlane(CPrecisionPoint& point);
  int MeasureSymbolPointOnPlane(CPrecisionPoint& point);
  // A measured point in plan: relative to the instrument, plus the AT station's position when it
  // exists (and its instrument height, when asked); false when nothing was measured.
  bool MeasureFromSetupStation(CPrecisionPoint& point, bool withInstrumentHeight);
  // The "Coordinate" box's measurement: a plan point (the AT station's position added when it
  // exists); false, reported, with fewer than 2 stations or when nothing was measured.
  bool MeasureControlPoint(double& x, double& y);
  // The DXF drawing of the File menu's "&Export Data" (ViewExport.cpp).
  void OnExportGenericDxf();
  void DefineExportCommands(CommandRegistry& commands);
  // The control-station files of the File menu.
  void OnImportControlFile();
  void OnExportControlFile(int withHeight);
  // Laser meter: 1 the surveyor triggers at the meter, 0 the program triggers it.
  int TriggerAtMeter() const { return m_capture.triggerAtMeter; }
  void SetTriggerAtMeter(int atMeter) { m_capture.triggerAtMeter = atMeter; }

  // --- Keys (ViewKeys.cpp) ------------------------------------------------------------------
  // The one entry of every key: typed on the keyboard, synthesised by the keypad, posted by a
  // command as WM_KEYDOWN. Key flags: the high word of the key message (bit 14: repeating).
  void OnKeyDown(int key, int repeatCount, int keyFlags);
  bool DispatchModeKey(int key, int repeatCount, int keyFlags);
  // The modifier state of the key being handled (the physical state for a posted key).
  bool IsControlDown() const { return m_keyState.control; }
  bool IsShiftDown() const { return m_keyState.shift; }
  bool IsAltDown() const { return m_keyState.alt; }
  // A key with Ctrl or Alt that names a command runs the command (as an accelerator would);
  // true when the key was such a key, whether or not its command was enabled.
  bool TranslateAccelerator(int key, bool control, bool shift, bool alt);
  bool MoveCursorByKey(int key, int repeatCount, int keyFlags);
  bool SelectWallByArrowKey(int key);
  bool SelectVertexByArrowKey(int key, int keyFlags);
  void SplitRegion(CRegion* region, int first, int second);
  void OnKillVertex();
  void OnMergeRooms();
  // Step 57: Enter merges the room under the cursor into the marked room (its regions join it),
  // Esc leaves the step.
  void KeyMergeRooms(int key);
  void OnTogglePanFlag();
  void OnKillFocus();
  // The reader comes back with the focus while walls or a path are captured.
  void OnSetFocus();
  // A text or marker point moved by the keys and the mouse.
  void SetMovedPoint(CPrecisionPoint* point);
  bool MoveMarkerByKey(int key);
  // Step handlers of OnKeyDown built here.
  void KeyAtStepNone(int key, int repeatCount, int keyFlags);
  void KeySplitRegion(int key);
  void KeyCloseOnAnotherRoom(int key, int repeatCount, int keyFlags);
  void KeyPositionAndSection(int key, int repeatCount, int keyFlags);
  // Turns the 3D view by the arrows ('D' looks straight down in step 0); false for other keys.
  bool Turn3DByKey(int key, bool withDKey);

  // --- Mouse (ViewMouse.cpp) ----------------------------------------------------------------
  void OnLButtonDown(int keyFlags, const ScreenPoint& point, std::chrono::steady_clock::time_point when);
  void OnLButtonUp(int keyFlags, const ScreenPoint& point);
  void OnLButtonDblClk(int keyFlags, const ScreenPoint& point);
  void OnMButtonDown(const ScreenPoint& point);
  void OnMButtonUp();
  void ShowCursorCoordinates();
  bool PickAtCursor(int roomPick, int roomSet, int kind);
  bool ClickWallForEdit(int roomSet);
  void SelectRoomsInWindow();
  void SelectRoom(CRoom* room);
  bool DragPlacementCursor(int keyFlags, const ScreenPoint& point);
  // The distance query's two clicks (prompt step 5).
  void QueryDistanceClick();

  // --- Command enabling (ViewCommandEnabling.cpp) -------------------------------------------
  bool IsCommandEnabledInMode(int commandId);
  // What the choice of the command list looks at now.
  CommandContext CurrentCommandContext() const;
  void OnUpdateModeCommand(int commandId, CommandState& state);
  void OnUpdateVirtualComPort(CommandState& state);
  void OnUpdateFreehandOff(CommandState& state);
  void OnUpdateFreehandOffWall(CommandState& state);
  void OnUpdateFreehandOnWall(CommandState& state);
  void OnUpdateSnapToWallCorner(CommandState& state);
  void OnUpdateHideSymbols(CommandState& state);
  void OnUpdateTriggerAtDisto(CommandState& state);
  void OnUpdateTriggerAtLogger(CommandState& state);
  void OnUpdatePlaneLineStyleOff(CommandState& state);
  void OnUpdatePlaneLineStyleOn(CommandState& state);
  void OnUpdateTurnOn3DDisto(CommandState& state);
  void OnUpdateAutoZoom(CommandState& state);
  void OnUpdateSnapGrid(CommandState& state);
  void OnUpdateView3D(CommandState& state);
  void OnUpdateViewPlan(CommandState& state);
  // Whether the command is one of the view's update map (its id is in some mode's list).
  static bool IsModeGatedCommand(int commandId);
  // The update rule of a command: its handler above, the mode's answer for the other commands
  // of the update map, none for commands outside it.
  std::function<void(CommandState&)> UpdateRuleFor(int commandId);

  // --- Handlers of the capture and editing tools, not built yet: each reports "not handled"
  // (false) or does nothing until its tool fills it in.
  // ViewStartRoom.cpp: starting and continuing rooms, walkthrough paths.
  void StartRoom(double x, double y, double z, int reuse);
  bool OnKeyDown_AddRoom(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_AddPath(int key, int repeatCount, int keyFlags);
  void OnAddNewArbitrary();
  void OnRoomFromControlStation();
  bool OnKeyDown_ContinueRoom(int key);
  bool OnKeyDown_PlaceText(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_PlaceCeilingMarker(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_PlaceFloorMarker(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_PathStart(int key, int keyFlags);
  bool OnKeyDown_PlacePath(int key);
  // A room whose one region is the beam's outline (the beam pane's "room from beam").
  void RoomFromBeam(CBeam& beam);
  // A room made from a tile of the source region's tile grid; the new region's id.
  int RoomFromGrid(const Tile& tile, CRegion& source);
  // The commands that start a room, defined in the frame's registry.
  void DefineStartRoomCommands(CommandRegistry& commands);
  // Continue Room (Shift+R): the room under the cursor, opened again when closed, continues from a
  // vertex chosen at step 48.
  void OnContinueExistingRoom();
  // Esc and Yes to "Abandon room?": a new room goes; a room taken up by Continue Room loses only
  // the walls added since.
  void AbandonCapturedRoom();
  // After a pick made another region current: the room is highlighted when it was current before,
  // otherwise the region before it loses its selection and the new one is drawn on top.
  void RedrawNewCurrentRegion();
  // (starting rooms: further declarations here)

  // The change-length pane's match: the selected wall of the current region is matched to
  // another wall picked in mode 13; false when no wall is selected.
  bool StartMatchAngle();
  const CLine& MatchLine() const { return m_capture.matchLine; }
  int MatchedWall() const { return m_capture.matchedWall; }

  // ViewCapture.cpp: wall capture, its bearings, letters and readings.
  bool OnKeyDown_PlaceWalls(int key, int repeatCount, int keyFlags);
  bool BearingKey(int key);
  bool DeletePreviousWall();
  bool ClickBearing(const ScreenPoint& point);
  bool OnKeyDown_WallLetters(int key);
  // A digit or point key opens "Enter Length" started with it; -1 when no length is given.
  double PromptLength(int key);
  // One distance word of a self-sending laser meter, read during the capture session given
  // (CaptureSession() when the reader started); a word of an ended session is dropped.
  void ApplyDistanceReading(const std::string& word, int session);
  // The bearing box's live value (dd.mmss) becomes the current and the base bearing.
  void SetViewBearing(double dms);
  // Counts room and path captures: it moves on whenever one starts or ends, so a reading
  // still travelling from the meter cannot land in the next room.
  int CaptureSession() const { return m_capture.captureSession; }
  void NoteCaptureModeChange(int oldMode, int newMode);
  // The base bearing brought into [0, 45] or (315, 360) by quarter turns.
  static double ReduceBaseBearing(double base);
  // The angle at the corner between sides a and b opposite side c (radians), plus pi when it is
  // not internal; false when the three sides make no triangle.
  static bool TriangleAngle(double a, double b, double c, bool internal, double& gamma);
  // Calculate angle ('C'): three lengths give the bearing of the next wall.
  void CalculateAngle();
  // A wall of length L at the current bearing, after the last vertex (step 49) or before the
  // first (step 50), with its repaint.
  void AddCapturedWall(double length);
  // Marks the drawing modified after an edit of the region's room alone (a captured wall), given
  // the drawing's count of changes from before it: only that room's reach is worked out again.
  void MarkRoomEdited(const CRegion& region, std::uint64_t changesBefore);
  // After a length was taken: centre on it with Auto Zoom, repaint what changed.
  void RepaintAfterCapture();
  // The capture commands of the menu and the ribbon, each posting its key to the view.
  void DefineCaptureCommands(CommandRegistry& commands);
  // A wall before the first vertex (step 50): the new wall 1 takes the length, the layer chosen
  // in the left pane and, when asked, the current bearing.
  void InsertWallBeforeFirst(double length, bool withBearing);
  // A downloaded reading whose code names symbols in the look-up list places them on the last
  // wall (taking their measured values from the next readings): 0 when it placed any, -1 when a
  // pair names no usable library symbol (nothing is placed), else the length unchanged.
  double PlaceSymbolsForReading(const std::string& text, double length);
  // The calculator's "< Use Value": the length as if measured (steps 34, 49 and 61).
  void UseCalculatorValue(double length);
  // The length a key gives: Enter the left pane's entry, a digit or point the length box, 'O' and
  // 'R' the next downloaded reading ('R' also turning the bearing by its "R" or "L"); -1 for none.
  double LengthFromKey(int key);
  // A length (a reading's or the calculator's) at the walls-after step, on a measured path or on
  // a walkthrough path; false at any other step, where nothing is changed.
  bool ApplyLengthToCapture(double length);
  void MoveCapturePoint(double length);
  // (wall capture: further declarations here)

  // ViewClosing.cpp: closing a room on its own first vertex or on another room.
  bool CloseRoomAtStart(int& continueAsDisplayed);
  bool CloseRoomOnVertex(CRegion* other, const CPrecisionPoint& target, int end);
  // Ctrl+X: closes the room on its first vertex (or ends a path, or a measured-point move).
  void OnEndRoomAtStartOfRoom();
  // Ctrl+P: starts the pick of another room's vertex to close on.
  void OnEndRoomAtAnotherRoom();
  // Completes a room of two walls as a rectangle (through the capture key 'X').
  void OnCreateRectangle();
  // Defines the closing commands in the frame's registry (called by DefineCommands).
  void DefineClosingCommands(CommandRegistry& commands);
  // The "Room Error" box for a misclosure; 1 Yes, 2 No ("Continue As Displayed" sets the flag).
  int ShowMisclosureBox(double dx, double dy, int continueDisabled, int& continueAsDisplayed);
  // Asks "Adjust error?" and "Leave room open?" until one is answered Yes: true for adjust.
  bool AskAdjustOrLeaveOpen();
  // The offer to merge the other region into the closed one, only for a room of its own with
  // that one region.
  bool CanMergeInto(const CRegion& region, const CRegion& other) const;
  // Ctrl+X while a walkthrough path is captured: the path ends and its room starts where the
  // path ends, with the room box or the "STARTING ROOM" notice as the settings say.
  void EndPathAndStartRoom();
  // No in the "Room Error" box: adjusting begins on the region with its undo copy (or goes back
  // to the adjust menu when adjusting already); false when the room cannot be adjusted.
  bool AdjustAfterNo(CRegion& region);
  // (closing: further declarations here)

  // ViewAdjust.cpp: the adjust-room mode and the editing commands.
  // False, with the surveyor told and the region unchanged, when the spread would not give numbers.
  bool AdjustRoomError(CRegion& region);
  bool AdjustRoomErrorToPoint(CRegion& region, CRegion* other, const CPrecisionPoint& target, int end);
  // False, with the mode unchanged, when the room cannot be adjusted.
  bool StartAdjustRoom();
  int SetCurrentRoom(CRegion* region);
  bool OnKeyDown_AdjustRegion(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_AddVertex(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_MatchHeights(int key, int repeatCount, int keyFlags);
  // Adjust Room: the region under the cursor is taken into adjust mode.
  void OnRoomAdjustRoom();
  void OnFreeze();
  void OnThaw();
  // Add Cross-Brace: a brace from one vertex (step 12) to another (step 13), holding the distance
  // between them.
  void OnAddBrace();
  bool KeyAddBrace(CRegion& region, int key);
  // Edit Cross-Brace: the braces are stepped through at step 6, the brace pane shows each.
  void OnChangeBrace();
  bool KeyEditBrace(CRegion& region, int key);
  // Edit Walls: the edit-wall pane shows the selected wall at step 11.
  void OnChangeLength();
  void OnCompute();
  void OnRestoreMeasuredLengths();
  // The document comes back from the undo snapshot; the view holds no pointer into the rooms it
  // replaced, and the current region (found again by id) is also the previous one.
  void RestoreUndoSnapshot();
  // What the edit-wall pane hands over with its result: its length, the wall's measured bearing
  // and the side's bearing, both bearings as dd.mmss; they come back in degrees.
  struct EditWallValues {
    double length = 0.0;
    double measuredBearing = 0.0;
    double currentBearing = 0.0;
  };
  // The edit-wall pane's result (1 apply, 2 cancel) with its values.
  std::intptr_t ApplyPaneResult(int wParam, EditWallValues& values);
  // Turns every side after vertex n by the angle (radians, counter-clockwise), lengths kept.
  void ChangeWallLength(CRegion& region, double angle, int vertex);
  // The adjust-menu commands in the frame's registry (called by DefineCommands).
  void DefineAdjustCommands(CommandRegistry& commands);
  // (adjusting: further declarations here)

  // ViewRooms.cpp: looking up and deleting rooms.
  CRegion* FindRegionById(int id);
  // The room's index in the document's room list, found by the id of its first region (a room
  // without regions by itself); -1 after the "system has failed" box when it is not there.
  int GetRoomIndex(const CRoom& room) const;
  // Whether the region is one of the document's (compared by address only, so a region that
  // was deleted may be asked about).
  bool IsRegionInDocument(const CRegion* region) const;
  // (room look-ups: further declarations here)
  // ViewPaneMessages.cpp: what the panes report, and the panes' slots.
  // The edit-wall pane's result: the layer list goes back to the wall layer, then the result is
  // applied with the pane's values.
  std::intptr_t OnPaneResult(int wParam, std::intptr_t lParam);
  void SetTransformStations(int value) { m_capture.transformStations = value; }
  void OnBraceLengthClosed();
  void OnBufferViewClosed();
  void OnNewSymbolClosed();
  void OnRoomPropertiesClosed();
  void OnMisclosureClosed();
  void OnRecessClosed();
  void OnBeamClosed();
  void OnStairsClosed();
  void OnQuickSymbolClosed();
  void OnTileSettingClosed();
  void OnPhotoClosed();
  void OnCalculatorClosed();
  void OnMarkerClosed();
  // The current region's selection is cleared (selected item -1, current flag 0, state 0,
  // second index -1).
  void ClearCurrentRegionSelection();
  // Edits the attributes of the rooms chosen in the select-rooms pane.
  void EditSelectedRoomsProperties();
  // The misclosure report of the rooms chosen in the select-rooms pane.
  void ShowMisclosureReport();
  // Shows a tool pane in its docking pane (its window made when missing).
  void ShowToolPane(ToolPane& pane);
  // Docks a pane's window at the right of the drawing (the panes without a docking pane of their
  // own); without a frame the window floats at the drawing's top-right corner.
  void DockPaneWindow(QWidget* window);
  // (pane messages: further declarations here)

  // ViewRoomCommands.cpp: room and wall editing commands (OnKeyDown_AddVertex and
  // OnKeyDown_MatchHeights are declared with the adjust mode's keys).
  void DefineRoomCommands(CommandRegistry& commands);
  // The deletion of the rooms chosen in the select-rooms pane.
  void DeleteChosenRooms();
  // Delete (Ctrl+D), Room Misclosures, Room Properties (Ctrl+G) and the plain pane (32975): the
  // select-rooms pane opened for its purpose, unless it is open already.
  void OnDeleteRoom();
  void OnRoomMisclosures();
  void OnRoomProperties();
  void OnShowSelectRooms();
  // Add Attributes (Ctrl+K): the attribute editor for the current room.
  void OnRoomLabel();
  // Add Vertex (Ctrl+V): the wall of the room under the cursor is chosen at step 21.
  void OnAddVertex();
  // Enter at step 21: the midpoint of the selected wall becomes a vertex, in the current region
  // and in every other region of its room along that wall.
  void AddVertexOnWall();
  // The split of the region under the cursor: a chord to hold the split line, step 56.
  void OnSplitRegion();
  // Matching a region's ceiling height (step ';') or floor level (step ':') to an adjacent
  // region of its room; the message is the one for no region under the cursor.
  void MatchRegionHeights(int step, const char* noRegionMessage);
  // Every room's first region loses its selection state.
  void ClearSelection();
  // Room Links (Ctrl+L): the room under the cursor and the rooms hanging on it are selected.
  void OnRoomLinks();
  // Alt+S: picks take symbol points instead of vertices, or vertices again.
  void OnToggleSymbolPick();
  // From Another Room (Ctrl+U) and From a Symbol (Alt+A): a path measured from the room under
  // the cursor.
  void OnAddRoomFromRoom(bool fromSymbol);
  // 32781: the plan moves so that the cursor is in the window's centre (with the pan flag).
  void OnCenterOnCursor();
  // (room commands: further declarations here)

  // ViewMarkers.cpp: height markers.
  void DefineMarkerCommands(CommandRegistry& commands);
  void ApplyMarkerDialog(int heightKind);
  void UpdateFloorMarkersOfSelectedRooms();
  // "File must contain a room" unless the drawing has a room outside the reference floor.
  bool RequireMarkerRoom();
  // Add Ceiling Marker / Add Floor Marker: kind 0 at a vertex, 1 from a vertex.
  void AddHeightMarkerAtVertex(bool floor, int kind);
  void AddCeilingMarker(int kind);
  void AddFloorMarker(int kind);
  // The marker pane (made on first use) of the kind, on the current region.
  MarkerPane& PrepareMarkerPane(int kind);
  void OnAddHeightMarker();
  void OnRoomObjectsModifyCeilingMarker();
  // The label and marker placing steps (76, 77, 84, 85) in the Edit mode.
  void StartMarkerPlacement(int step);
  void OnPlaceCeilingMarkers();
  void OnPlaceFloorMarkers();
  void OnRoomMoveAttributes();
  void OnRoomMoveDetails();
  // Source 1 the cursor, 2 the mouse point; action 0 highlight, 1 edit, 2 make a station the AT
  // station.
  void NearestMarker(int source, int action);
  void ClearMarkerHighlights();
  // The modal marker box on a marker or a station's point: true when it asks for deletion.
  bool EditPointInMarkerBox(CPrecisionPoint& point, bool fullRedraw);
  bool EditMarker(CPrecisionPoint& marker);
  bool EditStationMarker(CStation& station);
  void OnEditFloorMarkerAtCursor();
  void OnAddFloorMarker();
  void ShowFloorsDialog();
  // The point moved by the keys is let go before its marker is deleted.
  void ForgetMovedPoint(const CPrecisionPoint* point);
  void ForgetMovedMarkers(const CPrecisionPointArray& markers);
  // (markers: further declarations here)

  // ViewLabels.cpp: labels and height markers.
  void PlaceMarkerAtCursor();
  void PickMarkerRegion();
  void SelectRoomAndLinked(CRoom* room, int select);
  // ViewPlacing.cpp: symbols, stairs, beams, photos, the tile grid, picked items.
  void DefinePlacingCommands(CommandRegistry& commands);
  // The add-text pane's message: lParam 1 place the text, 2 cancel.
  void OnPlaceText(std::intptr_t lParam);
  void OnModifyTextClosed();
  // What a placement command opens: the precondition messages differ by kind.
  enum class PlacementKind { symbol, stairs, beam, text };
  // The shared preconditions of the placement commands; false after the refusal's message.
  bool PlacementAllowed(PlacementKind kind);
  // The wall an item goes on: the last wall when the command came at step 49 of capture or
  // the region's wall selection is incomplete; state 7, current flag 1, step 16.
  void ChooseWallForPlacement();
  void StartAddSymbol();
  void OnObjectsAddStairs();
  void OnRoomAddBeam();
  void OnAddText();
  void OnAddRecess();
  // The freehand mode (0, 1, 2) of the first open pane among symbol, stairs and beam.
  void SetFreehandMode(int mode);
  void OnSnapToWallCorner();
  bool OnKeyDown_SelectItemWall(int key);
  // A plan point turned into the value of the focused field of each open placement pane;
  // measured: the point came from an instrument (the panes take it whatever their freehand mode).
  void FreehandPlacement(const CPrecisionPoint& point, bool measured = false);
  bool OnTilePaneClick();
  // Picking (ViewPicking.cpp): the plan-wide nearest searches at the cursor (rooms on floor
  // "XREF" never answer); true with the item and its region.
  bool FindNearestBeamInPlan(CBeam*& beam, CRegion*& region);
  bool FindNearestCameraInPlan(CCamera*& camera, CRegion*& region);
  bool FindNearestStairsInPlan(CStair*& stairs, CRegion*& region);
  bool FindNearestSymbolInPlan(CPlacedSymbol*& symbol, CRegion*& region);
  // The camera the photo pane took, or null (nothing changes without the pane).
  CCamera* PickPhotoAtCursor();
  // The text nearest the cursor by its anchor, or null.
  CTextMessage* PickTextAtCursor();
  // The end of every pick: the previous current region loses its selection when another took over.
  void HandOverSelection();
  int FindNearestSymbolGrip(const ScreenPoint& point, CPlacedSymbol*& symbol, CRegion*& region);
  int ShowModifyTextPane(CTextMessage& text);
  bool EditModeMouseMove(int keyFlags, const ScreenPoint& point);
  void EnableSymbolPaneControls(int enable);
  void OnModifyText();
  void OnModifySymbols();
  void OnModifyStairs();
  void OnEditBeam();
  // Step 73: the text being placed or moved (checked against the drawing before each use).
  CTextMessage* m_pPlacedText = nullptr;
  bool IsTextInDocument(const CTextMessage* text) const;
  // The keys that move a text and change its height while it is placed.
  bool MoveTextByKey(int key);
  bool IsBeamInDocument(const CBeam* beam) const;
  // Opens the beam pane for adding (editing 0) or for the pick of a beam to edit (1); null when
  // placing is refused or the pane is already open.
  BeamPane* OpenBeamPane(const char* caption, int editing);
  // (placing and picking: further declarations here)
  bool AddSymbolKey(int key, int repeatCount, int keyFlags);
  bool ItemSelectKey(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_PaneMode(int key, int repeatCount, int keyFlags);
  bool OnKeyDown_SymbolPane(int key);
  // 'I' while a wall is chosen for a symbol or stairs: placed at the point measured on the wall.
  bool PlaceAtPlanePoint();
  void OnKeyDown_PhotoPane(int key);
  bool ClickPlacement(int keyFlags);
  bool PickStairsAtCursor();
  bool PickSymbolAtCursor();
  bool ClickItemByMode(int keyFlags);
  bool PickBeamAtCursor();
  bool ClickTilePane();
  bool ClickPhotoPane(const ScreenPoint& point);
  bool ModeCharClick(int keyFlags, const ScreenPoint& point);
  bool PickWallForMode(int flag);
  void SetRoomProperties();
  void FillEditWallPane(double length, double bearing, double measuredLength, double measuredBearing);
  void ShowBraceLength();
  // ViewPlanes.cpp: planes, sections and the instrument's resection steps.
  void DefinePlaneCommands(CommandRegistry& commands);
  // Whether the document's plane line is set at both ends ("There is no selected plane" else).
  bool HasSelectedPlane() const;
  // The AT station's position when the drawing has it, else the origin.
  CPrecisionPoint PlaneReferencePoint() const;
  // The plane point the line tools picked last, or null once it is no longer in the drawing.
  CPrecisionPoint* PreviousPlanePoint();
  // The right-hand normal of the plane line of length d, turned away from the reference point
  // (x and y; z 0); and the plane line's two ends moved by it.
  CPrecisionPoint PlaneOffsetVector(double distance) const;
  std::pair<CPrecisionPoint, CPrecisionPoint> OffsetPlaneLine(double distance) const;
  // The length box with the caption and label, started with value; false after Cancel.
  bool AskPlaneValue(const std::string& caption, const std::string& label, double& value);
  void OnSelectPlane();
  void OnAddPlane();
  void OnOffsetPlane();
  void OnTargetHeight();
  // A new unset plane line (or extra line) on the plane region, placed by the keys of 65/66.
  void StartPlaneLine(bool extra);
  void OnAddPlaneLines();
  void OnAddPlanePoints();
  void OnAddLinesBetweenPoints();
  void OnDeleteLinesBetweenPoints();
  void OnPlanePointStep71();
  void OnPlanePointStep72();
  void OnPlaneLineStyleOn();
  void OnPlaneLineStyleOff();
  // The plane lines of every region projected into the document's two section lists.
  void BuildPlaneSection();
  // Only PreviousPlanePoint reads it: it checks the point is still the drawing's.
  CPrecisionPoint* m_previousPlanePoint = nullptr;
  // (planes: further declarations here)
  // ViewStations.cpp: measuring on a wall's plane, the two-vertex resection, station commands.
  void DefineStationCommands(CommandRegistry& commands);
  // The sight of the instrument's angles cut with the vertical plane through p1-p2.
  int MeasureOnPlane(const CPrecisionPoint& p1, const CPrecisionPoint& p2, CPrecisionPoint& point);
  // Keys of the prompt steps 62, 64 and 79.
  bool TwoPointResection(int key, int repeatCount, int keyFlags);
  // Measures both vertices, works out the instrument's place, confirms it and makes the stations.
  void ResectFromTwoVertices(const CPrecisionPoint& first, const CPrecisionPoint& second);
  // The selection shown after a command picked the region under the cursor.
  void ShowPickedRegion();
  StationDialogs* StationBoxes();
  void OnStationSetup();
  void OnStationResection();
  void OnModifyStation();
  void OnTpsOptions();
  void OnTurnOn3DDisto();
  void OnTpsIntersect();
  void OnWallResection();
  void OnPositionInstrument();
  // A control station at the cursor: kind 1 typed as plan coordinates, kind 2 relative to the AT
  // station.
  void OnAddControlStation(int kind);
  // Kept for the "Options" box; no measurement consults it.
  int m_nReadingChoice = 0;
  void OnKeyDown_PlaneLine(int key);
  bool OnKeyDown_PlaneSide(int key, int repeatCount, int keyFlags);
  void AddLineBetweenPoints();
  void DeleteLinesBetweenPoints();
  // ViewRoomTransforms.cpp: transforming rooms and matching a bearing to a wall.
  void DefineTransformCommands(CommandRegistry& commands);
  // The transformation's working state between its steps.
  struct TransformState {
    // The point of the moved room (steps 31 to 34); the pivot of a rotation (steps 39 to 42).
    CPrecisionPoint reference;
    // The region the walk of a measured point starts in, by id (it may be deleted meanwhile).
    int measuredFromId = -1;
  };
  TransformState m_transform;
  // 1 while nothing was changed since the rooms were chosen (leaving then asks nothing).
  void SetTransformUnchanged(int unchanged) { m_capture.transformUnchanged = unchanged; }
  int TransformUnchanged() const { return m_capture.transformUnchanged; }
  // The commands: Transform (the select-rooms pane), then the moves and turns of the chosen rooms.
  void OnRoomTransform();
  void OnMoveByArbitraryAmount();
  void OnMoveToArbitraryPoint();
  void OnMoveToMeasuredPoint();
  void OnRotateByArbitraryAmount();
  void OnRotateToMatchWall();
  // The step handlers of TransformKey; true when the key was handled.
  bool TransformPickMovedPoint(int key, int keyFlags);
  bool TransformPickFromRoom(int key);
  bool TransformPickFromPoint(int key, int keyFlags);
  bool TransformWalkKey(int key);
  bool TransformPickPivot(int key, int keyFlags);
  bool TransformPickRoomWall(int key);
  bool TransformPickTargetRoom(int key);
  bool TransformRotateToWall(int key);
  // Ctrl+X at the walk of a measured point: the rooms move so that the moved room's point falls
  // on the walk's end.
  void CompleteMeasuredPointMove();
  // Esc at the transform menu: the changes are kept or, when the user says No, the drawing comes
  // back from the snapshot taken when the rooms were chosen.
  void EndTransformation();
  // Steps 30 and 35: the chosen rooms move so that the base point lands on a typed point, or
  // turn about it by a typed angle; false when the box is cancelled.
  bool MoveChosenToTypedPoint(CRegion* region, const CPrecisionPoint& base);
  bool TurnChosenByTypedAngle(CRegion* region, const CPrecisionPoint& base);
  // (transformations: further declarations here)
  bool TransformKey(int key, int repeatCount, int keyFlags);
  bool RotateToWallKey(int key, int repeatCount, int keyFlags);
  // The steps of matching the bearing to a wall: the room of the wall (46), the wall (47).
  bool MatchPickRegion(int key);
  bool MatchPickWall(int key);
  // Turns a region's outline about its vertex 0, keeping every side's length (radians,
  // counter-clockwise).
  void RotateRoomWalls(CRegion& region, double angle);
  // Moves a room, and with cascade the rooms hanging on it, then marks the drawing modified.
  void OffsetLinkedRooms(CRoom& room, const CPrecisionPoint& vector, bool cascade, bool withPath);
  // Mode 1: the wall of the current region nearest the cursor is selected.
  void NearestItemByMode(int mode);
  bool FileTransformPaneOpen() const;
  void CancelFileTransformPane();

  // Whether the wall-length pane is open (a layer chosen then goes to the selected wall).
  bool WallLengthPaneOpen() const { return IsPaneOpen(m_panes.wallLength); }
  // Whether the select-rooms pane is shown.
  bool SelectRoomsPaneVisible() const;

  // --- ViewHost ------------------------------------------------------------------------------
  int GetSelectedLayerIndex() override;
  void SetKeypadDistance(const std::string& text) override;
  CRegion* GetCurrentRegion() override { return m_regions.current; }
  void SetCurrentRegion(CRegion* region) override { m_regions.current = region; }
  CRegion* GetSecondRegion() override { return m_regions.second; }
  void SetSecondRegion(CRegion* region) override { m_regions.second = region; }
  // The rubber band of the zoom window: its first and its second corner.
  ScreenRect GetSelectionRect() override {
    return ScreenRect{m_nav.anchor.x, m_nav.anchor.y, m_nav.zoomCorner2.x, m_nav.zoomCorner2.y};
  }
  ScreenSize GetWindowSize() override { return ScreenSize{width(), height()}; }
  int GetPromptStep() override { return m_state.promptStep; }
  // ViewLabels.cpp: the default placement of a region's labels.
  void PlaceRoomNameLabel(CRegion& region, int flag) override;
  void PlaceFloorCoveringLabel(CRegion& region, int flag) override;
  void PlaceCeilingHeightLabels(CRegion& region, int flag) override;
  void PlaceFloorLevelLabel(CRegion& region, int flag) override;
  void DeleteRoom(CRoom& room, bool recursive) override;
  void SetDrawingAllowed(bool allowed) override { m_paint.drawingAllowed = allowed; }
  void ForgetDocumentObjects() override;
  void UpdateSymbolGallery() override;
  void UpdateLayerGallery(int category, int panel, const std::string& wallLayer) override;
  void ShowBackupNotice() override;
  void HideBackupNotice() override;
  int GetDeferredBackupTicks() override { return m_paint.deferredBackupTicks; }
  void SetDeferredBackupTicks(int ticks) override { m_paint.deferredBackupTicks = ticks; }
  void RedrawRegion(CRegion&) override { ShowSelectionAndRepaint(); }

  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) override;

  // --- State, by concern ----------------------------------------------------------------------
  CCallbackRegistry m_callbacks;
  CSymbolLookUpArray m_symbolLookUps;
  CRoomSet m_selectedRooms;
  ViewNavigation m_nav;
  // Where the drawing's regions lie, for the searches under the cursor.
  RegionIndex m_regionIndex;
  WallIndex m_wallIndex;
  RoomReachCache m_roomReaches;
  // The rooms the last repaint of the static layer left out of sight, with the layout they owe.
  // While nothing changed them since (no edit but a reading's wall in its own room, no region's
  // pending layout done, dropped or handed over, the same window size and choice of contents),
  // the next repaint leaves them as they are and moves their layout on to itself instead of
  // visiting them.
  struct LeftOutRooms {
    struct Stamp {
      const CKOVDoc* doc = nullptr;
      std::uint64_t changes = 0, pending = 0, rooms = 0, regions = 0;
      int halfWidth = 0, halfHeight = 0;
      bool showContents = false;
      friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    std::shared_ptr<RegionLayout> layout;
    std::vector<char> out;  // by room index
    bool valid = false;
    Stamp stamp;  // as the last repaint left them
  } m_leftOut;
  // What the rooms the last repaint left out depend on, now.
  LeftOutRooms::Stamp LeftOutStamp(const RegionDrawing& how) const;
  ViewPaintState m_paint;
  ViewRegions m_regions;
  ViewCaptureState m_capture;
  // Every pane of this view, made before the slots and gone after them, so that each pane can
  // leave it as it goes.
  PaneRegistry m_paneRegistry;
  ViewPanes m_panes;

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
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Notes every left button press anywhere in the program (a click may change what the window
  // shows beyond the overlay).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Draws one room or region pass in the grey scheme when it belongs to a referenced drawing.
  bool IsReferenceRoom(const CRoom* room) const;
  void DrawRegionPass(DrawingContext& dc, CRegion& region, bool erase);
  // The key entry shared by the Qt key event and the posted key message.
  void DispatchKey(const VirtualKeyPress& press);
  // The steps of the left button's press before the click dispatch.
  void PressForPanAndZoom(const ScreenPoint& point, std::chrono::steady_clock::time_point when);
  bool ClickSelectRoomsPane();
  bool ClickByStep(int keyFlags);
  bool ClickByMode(int keyFlags, const ScreenPoint& point);

  CKOVDoc* m_pDoc;
  ViewShell* m_pShell;
  std::unique_ptr<ViewShell> m_pOwnShell;  // the headless shell of a view made without one
  ViewModeState m_state;
  VirtualKeyPress m_keyState;  // the key being handled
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

// The single drawing view of the main frame.
CKOVView* GetMainView();
void SetMainView(CKOVView* view);

// The nearest multiple of the spacing, halves away from zero; the value itself when the spacing
// is not a positive finite number.
double SnapToSpacing(double value, double spacing);
