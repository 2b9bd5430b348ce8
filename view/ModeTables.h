#pragma once
// The view's two-level state as named values, and the tables that hang on it: what each mode
// shows and sets on entry, the prompt text of each step, the string table those texts come
// from, and the commands each mode (in some modes each step or open pane) leaves enabled.
// Plain C++ without widgets, so that tables of cases test it.
//
// Many prompt steps are character codes ('0' = 48 pick a vertex to continue from, '1' = 49 walls
// after the last vertex, '2' = 50 walls before the first vertex, '"' = 34, '<' = 60, '=' = 61):
// the numbers are kept because stored state and other tools compare against them.

#include <string>
#include <vector>

// --- Modes: what the user is doing -----------------------------------------------------------
inline constexpr int kModeReady = 0;
inline constexpr int kMode3DView = 1;
inline constexpr int kModeAddingRoom = 2;
inline constexpr int kModeAddingPath = 3;
inline constexpr int kModeAdjustingRoom = 4;
inline constexpr int kModeAddHeightMarker = 5;
inline constexpr int kModeAddVertex = 6;
inline constexpr int kModeAddStairs = 7;
inline constexpr int kModeAddSymbol = 8;
inline constexpr int kModePathUnused = 9;  // no command enters it; handled as the tables say
inline constexpr int kModeTransformRoom = 10;
inline constexpr int kModeFileTransformation = 11;
inline constexpr int kModeEdit = 12;
inline constexpr int kModeMatchAngle = 13;
inline constexpr int kModeZoom = 14;
inline constexpr int kModePan = 15;
inline constexpr int kModeZoomToWindow = 16;
inline constexpr int kModeQueryDistance = 17;
inline constexpr int kModeTwoPointResection = 18;  // positioning the instrument from two vertices
inline constexpr int kModeWallResection = 19;
inline constexpr int kModeCloseOnAnotherRoom = 20;
inline constexpr int kModeRoomProperties = 21;
inline constexpr int kModeDeleteRooms = 22;
inline constexpr int kModeMisclosures = 23;
inline constexpr int kModeAddRecess = 24;
inline constexpr int kModeAddBeam = 25;
inline constexpr int kModeTileGrid = 26;
inline constexpr int kModeMisclosureReport = 27;
inline constexpr int kModeFloorMarker = 28;
inline constexpr int kModeUnused29 = 29;
inline constexpr int kModePhoto = 30;

// --- Prompt steps: which step of the work comes next ----------------------------------------
inline constexpr int kStepNone = 0;
inline constexpr int kStepRealtimeZoom = 2;
inline constexpr int kStepPan = 3;
inline constexpr int kStepZoomWindow = 4;
inline constexpr int kStepQueryDistance = 5;
inline constexpr int kStepSelectBrace = 6;
inline constexpr int kStepFreezeFirstVertex = 7;
inline constexpr int kStepFreezeSecondVertex = 8;
inline constexpr int kStepSelectFreeze = 9;
inline constexpr int kStepDeleteVertex = 10;
inline constexpr int kStepEditWall = 11;
inline constexpr int kStepBraceFirstVertex = 12;
inline constexpr int kStepBraceSecondVertex = 13;
inline constexpr int kStepSymbolWall = 14;
inline constexpr int kStepSymbolVertex = 15;
inline constexpr int kStepPlaceSymbol = 16;
inline constexpr int kStepPhotoLocation = 25;
inline constexpr int kStepPhotoDirection = 26;
inline constexpr int kStepPhotoTaken = 28;
inline constexpr int kStepMeasuredPath = 34;      // '"'
inline constexpr int kStepMatchRegion = 46;       // '.': the room of the wall to match
inline constexpr int kStepMatchWall = 47;         // '/': the wall to match
inline constexpr int kStepContinueRoom = 48;      // '0'
inline constexpr int kStepPlaceWalls = 49;        // '1': walls after the last vertex
inline constexpr int kStepPlaceWallsBefore = 50;  // '2': walls before the first vertex
inline constexpr int kStepTileGrid = 51;
inline constexpr int kStepTransformMenu = 53;
inline constexpr int kStepFloorMarkerPick = 54;
inline constexpr int kStepSplitRegion = 56;
inline constexpr int kStepMergeRooms = 57;
inline constexpr int kStepMatchFloor = 58;    // ':': the adjacent region to match floor level with
inline constexpr int kStepMatchCeiling = 59;  // ';': the adjacent region to match ceiling height with
inline constexpr int kStepPathCorner = 60;    // '<'
inline constexpr int kStepPlacePath = 61;     // '='
// Positioning the instrument from two vertices.
inline constexpr int kStepResectionFirstVertex = 62;
inline constexpr int kStepResectionSecondRoom = 63;  // the cursor into the room of the second vertex
inline constexpr int kStepResectionSecondVertex = 64;
// Planes and sections.
inline constexpr int kStepPlaneLines = 65;
inline constexpr int kStepPlanePoints = 66;
inline constexpr int kStepSelectPlaneSide = 67;
inline constexpr int kStepSelectPlaneWall = 68;
inline constexpr int kStepAddLinesBetweenPoints = 69;
inline constexpr int kStepDeleteLinesBetweenPoints = 70;
inline constexpr int kStepPlanePoint71 = 71;  // set by its command only; Enter does nothing
inline constexpr int kStepPlanePoint72 = 72;  // likewise
inline constexpr int kStepPlaceText = 73;
inline constexpr int kStepPlaceCeilingMarker = 74;
inline constexpr int kStepPlaceFloorMarker = 75;
inline constexpr int kStepPlaceCeilingMarkers = 76;
inline constexpr int kStepPlaceFloorMarkers = 77;
inline constexpr int kStepAdjustMenu = 78;
inline constexpr int kStepWallResection = 79;
inline constexpr int kStepCloseOnRoom = 80;
inline constexpr int kStepCloseOnVertex = 81;
inline constexpr int kStepRoomProperties = 82;
inline constexpr int kStepPickMarkerRegion = 84;
inline constexpr int kStepPlaceAttributes = 85;
inline constexpr int kStepDeleteRooms = 86;
inline constexpr int kStepMisclosures = 87;
// The steps of transforming rooms (mode 10) and of the file transformation's two points.
inline constexpr int kStepTranslateBox = 29;
inline constexpr int kStepMoveToPoint = 30;
inline constexpr int kStepMovedRoomPoint = 31;
inline constexpr int kStepMeasuredFromRoom = 32;
inline constexpr int kStepMeasuredFromPoint = 33;
inline constexpr int kStepRotateByAngle = 35;
inline constexpr int kStepFileTransformFirst = 37;
inline constexpr int kStepFileTransformSecond = 38;
inline constexpr int kStepRotatePivot = 39;
inline constexpr int kStepRotateRoomWall = 40;
inline constexpr int kStepRotateTargetRoom = 41;
inline constexpr int kStepRotateTargetWall = 42;

// What entering a mode does beyond storing it.
struct ModeEntry {
  int textId = 0;          // string-table entry of the mode's name; 0: no text shown
  int ribbon = 0;          // editing context given to the ribbon; 0: the ribbon stays
  int firstStep = -1;      // the prompt step set on entry; -1: the step stays
  bool takesTime = false;  // the mode start time is taken on entry
};
// The entry of a mode; a mode outside the table (1, 18 to 21, 24, 27, 29, above 30) has none of
// the effects (mode 24 only takes the time).
ModeEntry ModeEntryFor(int mode);

// The prompt of a step: a string-table id or a literal text.
struct PromptEntry {
  bool shows = false;  // false: the step leaves the prompt shown before
  int textId = 0;      // non-zero: the text is the string-table entry (empty when missing)
  const char* text = "";
};
PromptEntry PromptEntryFor(int step);

// The string table's text of an id; empty when the table has no such entry.
std::string StringTableText(int id);

// Whether the mode charges its time to one of the current region's counters when it is left:
// 1 capture, 2 detail, 3 adjust; 0 none.
int TimeCounterForMode(int mode);

// --- Command enabling -------------------------------------------------------------------------

// What the choice of the command list looks at besides the mode and the prompt step.
struct CommandContext {
  int mode = kModeReady;
  int promptStep = kStepNone;
  bool documentHasSymbols = false;
  bool symbolPaneOpen = false;
  bool symbolPaneWaitsForPick = false;  // in edit mode with its entry fields still disabled
  bool stairsPaneOpen = false;
  bool stairsPaneWaitsForPick = false;
  bool selectRoomsPaneOpen = false;
  bool beamPaneOpen = false;
  bool beamPaneWaitsForPick = false;  // in edit mode with no beam picked yet
};

// The command list the context chooses, ids in their stored order; null: nothing is enabled.
const std::vector<int>* CommandListFor(const CommandContext& context);
// Whether the command is in the list the context chooses.
bool IsCommandInModeList(const CommandContext& context, int commandId);

// The lists by name, for the tests and for the choice above.
enum class CommandList {
  full,
  threeD,
  zoom,
  pick,
  file,
  placement,
  capture,
  captureText,
  path,
  view,
  adjust,
  selection,
  measuredPoint,
  transform,
};
const std::vector<int>& CommandIds(CommandList list);
