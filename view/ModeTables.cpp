/*
 * Answers, from constant tables, what belongs to a view mode or prompt step: its start entry, its
 * prompt, its time counter and its list of command ids. The lookups keep no state of their own and
 * change nothing, so they can be called in any order. A mode leads to a ModeEntry, whose step
 * leads through PromptEntryFor to a literal or to an id for StringTableText. Commands take a
 * separate path: CommandListFor picks a list from the mode, the step and the open panes, and
 * IsCommandInModeList searches it.
 */
#include "view/ModeTables.h"

#include <algorithm>
#include <map>

namespace {

// The first number of an entry is 0 or an id in StringTable: kModeAddingRoom has 139, "Adding
// room". The third is the prompt step, so kModeAddVertex starts at step 21, whose prompt is text
// 148, "Select wall for new vertex". kMode3DView, kModeWallResection and kModeMisclosureReport
// have a command list further down but no row here, so ModeEntryFor gives them a default entry.
struct ModeRow {
  int mode;
  ModeEntry entry;
};

// Modes 5 and 12 take their start time with the symbols-shown rule, not here.
constexpr ModeRow kModes[] = {
    {kModeReady, {140, 1, kStepNone, false}},
    {kModeAddingRoom, {139, 4, kStepPlaceWalls, true}},
    {kModeAddingPath, {138, 5, kStepPathCorner, true}},
    {kModeAdjustingRoom, {137, 2, kStepAdjustMenu, true}},
    {kModeAddHeightMarker, {136, 0, kStepPlaceCeilingMarkers, false}},
    {kModeAddVertex, {147, 0, 21, false}},
    {kModeAddStairs, {32846, 7, kStepSymbolWall, true}},
    {kModeAddSymbol, {150, 6, kStepSymbolWall, true}},
    {kModePathUnused, {138, 0, 24, true}},
    {kModeTransformRoom, {152, 3, kStepTransformMenu, false}},
    {kModeFileTransformation, {140, 1, 36, false}},
    {kModeEdit, {164, 0, -1, false}},
    {kModeMatchAngle, {170, 0, 46, false}},
    {kModeZoom, {174, 0, kStepRealtimeZoom, false}},
    {kModePan, {175, 0, kStepPan, false}},
    {kModeZoomToWindow, {205, 0, kStepZoomWindow, false}},
    {kModeQueryDistance, {0, 0, kStepQueryDistance, false}},
    {kModeDeleteRooms, {140, 0, kStepDeleteRooms, false}},
    {kModeMisclosures, {140, 0, kStepMisclosures, false}},
    {kModeAddRecess, {0, 0, -1, true}},
    {kModeAddBeam, {243, 9, kStepSymbolWall, true}},
    {kModeTileGrid, {0, 0, kStepTileGrid, false}},
    {kModeFloorMarker, {140, 0, kStepFloorMarkerPick, false}},
    {kModePhoto, {140, 0, kStepPhotoLocation, false}},
};

struct PromptRow {
  int step;
  int textId;
  const char* text;
};

// Steps with an id show the string-table entry; the others their literal.
constexpr PromptRow kPrompts[] = {
    {0, 0, ""},
    {2, 176, nullptr},
    {3, 207, nullptr},
    {4, 206, nullptr},
    {6, 132, nullptr},
    {7, 133, nullptr},
    {8, 134, nullptr},
    {9, 132, nullptr},
    {10, 0, "Select vertex to delete\r\n<ENTER> when correct"},
    {11, 135, nullptr},
    {12, 130, nullptr},
    {13, 131, nullptr},
    {14, 149, nullptr},
    {15, 151, nullptr},
    {16, 151, nullptr},
    {17, 141, nullptr},
    {18, 143, nullptr},
    {19, 142, nullptr},
    {20, 144, nullptr},
    {21, 148, nullptr},
    {22, 145, nullptr},
    {23, 146, nullptr},
    {25, 61214, nullptr},
    {26, 61215, nullptr},
    {28, 61219, nullptr},
    {30, 154, nullptr},
    {31, 157, nullptr},
    {32, 156, nullptr},
    {33, 158, nullptr},
    {35, 159, nullptr},
    {36, 61213, nullptr},
    {37, 61211, nullptr},
    {38, 61212, nullptr},
    {39, 159, nullptr},
    {40, 161, nullptr},
    {41, 162, nullptr},
    {42, 163, nullptr},
    {43, 165, nullptr},
    {44, 185, nullptr},
    {45, 166, nullptr},
    {46, 171, nullptr},
    {47, 172, nullptr},
    {48, 173, nullptr},
    {49, 0, "Place walls\r\n<CTRL X> to END\r\n<ESC> to abandon"},
    {60, 0, "Corner selection to add path\r\n<ENTER> when correct"},
    {61, 0, "Place walkthrough path\r\n<CTRL X> to end\r\n<ESC> to abandon"},
    {73, 0, "Place text\r\n<ENTER> when correct, <S>hrink, <E>nlarge, <ESC> to abandon"},
    {74, 0, "Place ceiling marker\r\n<ENTER> when correct : <ESC> to abandon"},
    {75, 0, "Place floor marker\r\n<ENTER> when correct\r\n<ESC> to abandon"},
    {76, 0, "Place ceiling markers\r\n<ESC> to exit"},
    {77, 0, "Place floor markers\r\n<ESC> to exit"},
    {78, 0, "Select function from the menu\r\n<ESC> to end"},
    {79, 61214, nullptr},
    {85, 0, "Place Attributes\r\n<ESC> to exit"},
};

// The program's string table, as far as the view's modes, prompts and messages use it.
const std::map<int, std::string>& StringTable() {
  // Built at the first call and kept until the program ends, so the reference stays valid and the
  // table can be used even while other statics are being initialised.
  static const std::map<int, std::string> table = {
      {130, "Select first vertex for the cross-brace\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {131, "Select second vertex for the cross-brace\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {132, "Select the cross-brace\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {133, "Select first vertex of length to freeze\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {134, "Select second vertex of length to freeze\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {135, "Select wall to edit\r\n<ENTER> when correct"},
      {136, "Add height marker"},
      {137, "Adjusting room"},
      {138, "Adding path"},
      {139, "Adding room"},
      {140, "Ready"},
      {141, "Select vertex to add ceiling marker\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {142, "Select vertex to add floor marker\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {143, "Select vertex from which the ceiling marker will be measured\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {144, "Select vertex from which the floor marker will be measured\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {145, "Measure the path to the floor marker\r\n<CTRL X> when correct\r\n<ESC> to cancel"},
      {146, "Measure the path to the ceiling marker\r\n<CTRL X> when correct\r\n<ESC> to cancel"},
      {147, "Add vertex"},
      {148, "Select wall for new vertex\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {149, "Select the wall to add symbol\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {150, "Add symbol"},
      {151, "Select vertex\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {152, "Transform room"},
      {154, "Select vertex which will be placed on the new arbitrary point\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {156, "Select the room that contains the vertex to measure  from\r\n<ENTER> when correct <ESC> to cancel"},
      {157, "Pick vertex to move to the measured point\r\n<ENTER> to select\r\n<ESC> to cancel"},
      {158, "Select vertex to measure the path from\r\n<CTRL X> when correct\r\n<ESC> to cancel"},
      {159, "Select vertex for the pivot of the rotation\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {161, "Select wall which will be rotated for matching\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {162,
       "Move the cursor to the room that contains the wall to which the first wall will be rotated\r\n<ENTER> when "
       "correct\r\n<ESC> to cancel"},
      {163,
       "Select the wall which defines the bearing to which the first wall will be rotated\r\n<ENTER> when "
       "correct\r\n<ESC> to cancel"},
      {164, "Edit"},
      {165, "Select symbol to edit\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {166, "Select text to edit\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {169, "Abandon room?"},
      {170, "Match angle"},
      {171,
       "Place cursor in the room that contains the wall to which you wish to match the angle\r\n<ENTER> when "
       "correct\r\n<ESC> to cancel"},
      {172, "Select the wall to which you wish to match the angle\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {173, "Select the vertex to continue this room\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {174, "Zoom"},
      {175, "Pan"},
      {176, "Drag the cursor to zoom\r\n<ESC> to end"},
      {185, "Select stairs to edit\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {203, "File must contain a room"},
      {205, "Zoom to Window"},
      {206, "Pick opposite corners of the rectangular area you wish to view"},
      {207, "Hold the pointing device down\r\n  and drag the view"},
      {208, "Highlight the measurement field in the symbol dialog box then press 'O'"},
      {210, "Is the angle an \"internal\" angle?"},
      {217, "You must have at least one station to perform that operation"},
      {226, "Select vertex to close on"},
      {243, "Add Beam"},
      {32846, "\nAdd Stairs"},
      {61211, "Select first vertex of transformation\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {61212, "Select second vertex of transformation\r\n<ENTER> when correct\r\n<ESC> to cancel"},
      {61213, "File Transformation"},
      {61214, "Enter to set the location"},
      {61215, "Enter to set the direction"},
  };
  return table;
}

using Ids = std::vector<int>;

// Not a superset of the other lists: 32938, for example, is in kPlacement and kSelection but not
// here. A command meant for several modes has to be entered in each of their lists. These vectors
// are filled at program start, so static initialisers in other source files must not rely on them.
const Ids kFull = {57600, 57601, 57603, 57604, 32831, 32885, 32839, 32825, 32826, 33052, 57667, 57666, 57664, 57665,
                   32783, 32785, 32790, 33071, 32816, 32818, 32788, 32817, 32819, 32808, 32786, 32789, 32846, 32861,
                   32794, 33001, 32844, 32845, 32881, 32892, 32893, 33041, 32824, 32823, 32886, 1016,  33053, 33054,
                   1246,  1237,  1003,  1035,  32830, 32882, 32832, 32840, 32809, 32791, 32793, 32780, 32781, 32787,
                   32782, 32838, 32980, 32934, 32806, 32795, 32842, 32843, 32847, 32848, 32849, 32850, 32815, 32828,
                   32829, 32841, 32884, 33068, 32876, 33012, 32807, 32926, 32797, 33058, 32923, 32855, 32894, 32871,
                   32873, 32874, 33380, 32953, 32981, 32984, 32985, 32958, 32964, 32965, 32979, 32978, 32978, 33051,
                   32976, 32891, 32975, 32962, 32963, 32983, 32986, 33040, 33111, 33114, 33081, 33065};
// The ids 1246, 1237, 1003 and 1035 stand in every list of this file. The ids 32824, 32823, 32886
// and 1016 stand in every list except this one.
const Ids kThreeD = {32791, 32793, 1246, 1237, 1003, 1035};
const Ids kZoom = {32824, 32823, 32886, 1016, 1246, 1237, 1003, 1035};
// Differs from kView by two ids: 32786 is added and 32806 is left out.
const Ids kPick = {57667, 57664, 57665, 32782, 32838, 32980, 32934, 32824, 32823,
                   32886, 1016,  32786, 1035,  1246,  1237,  1003,  1035};
const Ids kFile = {57603, 57604, 32831, 32885, 32839, 32825, 32826, 33052, 57667, 57666, 57664, 57665,
                   32824, 32823, 32838, 32886, 1016,  32934, 32782, 1246,  1237,  1003,  1035};
// Holds what kSelection holds except 33055, and adds 32981, 32874 and 32786.
const Ids kPlacement = {32831, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806, 32938, 32939, 32944, 32945,
                        32946, 32953, 32981, 32874, 32824, 32823, 32886, 1016,  32786, 1246,  1237,  1003,  1035};
const Ids kCapture = {32831, 57603, 57604, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806,
                      32786, 32894, 32871, 32873, 32874, 33380, 32981, 32914, 33038, 33039, 33046,
                      33047, 33048, 33049, 32915, 32916, 32917, 32918, 32919, 32924, 32930, 32931,
                      1035,  32789, 32824, 32823, 32886, 1016,  33058, 1035,  1246,  1237,  1003};
// A subset of kCapture: while text is placed, ids such as 57603, 57604 and 32786 drop out.
const Ids kCaptureText = {32831, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806, 32981,
                          32824, 32823, 32886, 1016,  33058, 1246,  1237,  1003,  1035};
// Close to kCapture but not a subset of it: 33055 is here and not there, while 33058 is there and
// not here.
const Ids kPath = {32831, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806, 32894, 32871,
                   32873, 32874, 33380, 32981, 1035,  32915, 32916, 32917, 32918, 32919, 32924,
                   32931, 1035,  32824, 32823, 32886, 1016,  33055, 1246,  1237,  1003,  1035};
const Ids kView = {57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806,
                   32824, 32823, 32886, 1016,  1246,  1237,  1003,  1035};
// Contains all of kView, so the switch to kView in the picking steps of kModeAdjustingRoom only
// takes commands away, among them 32831 and 32798 to 32805.
const Ids kAdjust = {32831, 57667, 57664, 57665, 32798, 32799, 32805, 32808, 32800, 32801, 32802, 32803, 32804, 32782,
                     32838, 32980, 32934, 32806, 33037, 32824, 32823, 32886, 1016,  32958, 1246,  1237,  1003,  1035};
const Ids kSelection = {32831, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806, 32938, 32939, 32944,
                        32945, 32946, 32953, 32824, 32823, 32886, 1016,  33055, 1246,  1237,  1003,  1035};
// The same as kSelection except that 32931 replaces 33055.
const Ids kMeasuredPoint = {32831, 57667, 57664, 57665, 32782, 32838, 32980, 32934, 32806, 32938, 32939, 32944,
                            32945, 32946, 32953, 32931, 32824, 32823, 32886, 1016,  1246,  1237,  1003,  1035};
// All of kView, with 32831, 32861 and 32833 to 32837 added.
const Ids kTransform = {32831, 57667, 57664, 57665, 32861, 32834, 32835, 32836, 32833, 32837, 32782, 32838,
                        32980, 32934, 32806, 32824, 32823, 32886, 1016,  1246,  1237,  1003,  1035};

bool IsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The capture modes choose by prompt step.
const Ids* CaptureListFor(int step) {
  // Steps not named here, including any new one, fall through to kCapture. Step 24 is where
  // kModePathUnused starts, so that mode begins with the shorter kCaptureText.
  if (step == kStepContinueRoom) return &kSelection;
  if (step == 24 || step == kStepPlaceText) return &kCaptureText;
  return &kCapture;
}

// Serves kModeTransformRoom as well as kModeWallResection, so a change here reaches both modes.
const Ids* WallResectionListFor(int step) {
  // The numbered steps are those whose prompts ask for a pick, such as step 30 for a vertex, step
  // 32 for a room and step 40 for a wall. A new picking step must be added here, or it gets
  // kTransform with the menu commands.
  if (IsOneOf(step, {8, 30, 31, 32, 33, 35, 39, 40, 41, 42, kStepWallResection})) return &kSelection;
  if (step == kStepMeasuredPath) return &kMeasuredPoint;
  return &kTransform;
}

}  // namespace

// The first matching row wins, so a second row for the same mode would have no effect. A mode
// without a row gives a default entry, and the caller gets no sign that the row was absent.
ModeEntry ModeEntryFor(int mode) {
  for (const ModeRow& row : kModes)
    if (row.mode == mode) return row.entry;
  return {};
}

// A row that is found sets the first member to true, which tells step 0, whose text is empty on
// purpose, from a step with no row, such as 5. Step 4 gives id 206 with an empty text, and step 10
// gives id 0 with its literal. The null text of an id row is replaced by an empty string before it
// reaches the entry.
PromptEntry PromptEntryFor(int step) {
  for (const PromptRow& row : kPrompts)
    if (row.step == step) return PromptEntry{true, row.textId, row.text != nullptr ? row.text : ""};
  return {};
}

// An unknown id, 0 included, gives an empty string. The lookup uses find, so asking for an unknown
// id adds nothing to the table.
std::string StringTableText(int id) {
  const auto it = StringTable().find(id);
  return it == StringTable().end() ? std::string() : it->second;
}

// Does not follow the true or false of the kModes rows: kModeEdit has false there yet gives 2
// here, and kModePathUnused has true yet gives 0. A new mode therefore needs its own decision in
// both places. Modes not named here give 0.
int TimeCounterForMode(int mode) {
  if (IsOneOf(mode, {kModeAddingRoom, kModeAddingPath, kModeAddRecess})) return 1;
  if (IsOneOf(mode, {kModeAddStairs, kModeAddSymbol, kModeEdit, kModeAddBeam})) return 2;
  if (mode == kModeAdjustingRoom) return 3;
  return 0;
}

// Returns a reference to the shared list, not a copy, and it stays valid while the program runs.
const std::vector<int>& CommandIds(CommandList list) {
  switch (list) {
    case CommandList::full:
      return kFull;
    case CommandList::threeD:
      return kThreeD;
    case CommandList::zoom:
      return kZoom;
    case CommandList::pick:
      return kPick;
    case CommandList::file:
      return kFile;
    case CommandList::placement:
      return kPlacement;
    case CommandList::capture:
      return kCapture;
    case CommandList::captureText:
      return kCaptureText;
    case CommandList::path:
      return kPath;
    case CommandList::view:
      return kView;
    case CommandList::adjust:
      return kAdjust;
    case CommandList::selection:
      return kSelection;
    case CommandList::measuredPoint:
      return kMeasuredPoint;
    case CommandList::transform:
      return kTransform;
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer. Since the
  // switch has no default, a compiler can warn when a new enumerator gets no case.
  return kFull;
}

// The pointer refers to one of the shared lists, so the caller must not delete it. Null means that
// no list applies in this state, and callers have to test for it before they use the result.
const std::vector<int>* CommandListFor(const CommandContext& c) {
  switch (c.mode) {
    case kModeReady:
      return &kFull;
    case kMode3DView:
      return &kThreeD;
    case kModeAddingRoom:
    case kModeAddHeightMarker:
    case kModeAddVertex:
    case kModePathUnused:
      return CaptureListFor(c.promptStep);
    case kModeAddingPath:
      return &kPath;
    case kModeAdjustingRoom:
      // Both ends count: steps 6 and 13 give kView, steps 5 and 14 give kAdjust. In this range the
      // prompts ask for cross-brace vertices, a length to freeze, a vertex to delete or a wall to
      // edit.
      return c.promptStep >= 6 && c.promptStep <= 13 ? &kView : &kAdjust;
    case kModeAddStairs:
    case kModeAddSymbol:
      // The open pane decides: the symbol pane when the drawing has symbols, else the stairs pane.
      if (c.documentHasSymbols && c.symbolPaneOpen) return c.symbolPaneWaitsForPick ? &kPick : &kPlacement;
      // Also reached with the symbol pane open when the drawing has no symbols. With neither pane
      // in effect, the step decides as in the capture modes.
      if (c.stairsPaneOpen) return c.stairsPaneWaitsForPick ? &kPick : &kPlacement;
      return CaptureListFor(c.promptStep);
    case kModeTransformRoom:
      // The open pane outranks the step: while rooms are being selected, kView applies whatever
      // the prompt is.
      return c.selectRoomsPaneOpen ? &kView : WallResectionListFor(c.promptStep);
    case kModeFileTransformation:
    case kModeTileGrid:
    case kModePhoto:
      return &kFile;
    case kModeEdit:
    case kModeQueryDistance:
      return &kSelection;
    case kModeZoom:
    case kModePan:
    case kModeZoomToWindow:
      return &kZoom;
    case kModeWallResection:
      return WallResectionListFor(c.promptStep);
    case kModeDeleteRooms:
      // At any other step this mode has no list, so IsCommandInModeList answers false for every
      // command.
      return c.promptStep == kStepDeleteRooms ? &kView : nullptr;
    case kModeMisclosures:
    case kModeAddRecess:
    case kModeMisclosureReport:
    case kModeFloorMarker:
      return &kPick;
    case kModeAddBeam:
      // Unlike stairs and symbols, a beam without its pane does not fall back to the capture lists
      // but has no list at all.
      if (!c.beamPaneOpen) return nullptr;
      return c.beamPaneWaitsForPick ? &kPick : &kPlacement;
    default:
      // 13, 18, 20, 21, 29 and every mode above 30.
      return nullptr;
  }
}

// A state without a list answers false for every id, the same as an id missing from the list; a
// caller that must tell these apart has to use CommandListFor. Order and repeated ids in a list
// make no difference to this search.
bool IsCommandInModeList(const CommandContext& context, int commandId) {
  const std::vector<int>* list = CommandListFor(context);
  return list != nullptr && std::find(list->begin(), list->end(), commandId) != list->end();
}
