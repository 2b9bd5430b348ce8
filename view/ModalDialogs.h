#pragma once
// The modal boxes of room capture, opened through one seam so that tests can answer them: the
// "Enter Wall Dimension" box of typed lengths, the bearing box of the 'B' key, and the
// calculator pane. The shell provides the real boxes; tests script their answers.

#include <functional>
#include <string>

// What the length box starts with and gives back.
struct LengthEntry {
  std::string caption;
  std::string prompt;
  int caretAtEnd = 0;                // 1: the start value written as a whole number, caret at the end
  int measure = 0;                   // 1: the laser meter can fill the field
  double value = 0.0;                // start value; the result after OK, in metres
  std::string startText = "MONKEY";  // "MONKEY": the caller gave no start text
};

// What the "Room Error" box of a closing room shows and gives back.
struct RoomErrorEntry {
  std::string message;       // the misclosure and the question
  int continueDisabled = 1;  // 1: "Continue As Displayed" cannot be pressed
  int continueResult = 0;    // 1 after "Continue As Displayed" ended the box
  int originX = 0;           // where the box opens (screen coordinates of its top-left corner)
  int originY = 0;
};

// What the "Coordinate" box starts with and gives back: a plan point and two offsets.
struct CoordinateEntry {
  double x = 0.0;
  double y = 0.0;
  double offsetX = 0.0;
  double offsetY = 0.0;
  // "&Measure" (and the key M): a plan point from the total station; false when nothing was
  // measured (already reported).
  std::function<bool(double& x, double& y)> measure;
};

// What the "Room Properties" box starts with and gives back; the texts as typed.
struct RoomPropertiesEntry {
  std::string roomName;
  std::string floorCover;
  std::string floor;  // "On Floor"
  std::string floorLevel;
  std::string structuralCeiling;  // SCH
  std::string falseCeiling;       // FCH
  std::string notes;
  int exclude = 0;  // "E&xclude Room Area from Statistics"
};

// The marker box: a height marker's point (kind 1, "Marker", with a Delete button that sets
// deleteRequested) or the translation of rooms (kind 2, "Translate": x, y and z are the amounts).
struct MarkerEntry {
  int kind = 1;
  std::string caption = "Marker";
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool deleteRequested = false;
  // When set, the box has a "&Measure" button that fills X, Y and Z from the total station
  // (false: nothing was measured, the fields stay).
  std::function<bool(double& x, double& y, double& z)> measure;
};

// The "Update Floor Marker" box: "Z :" sets (z), "Z Diff :" adjusts (zDiff); each stays
// kUnsetHeight (-277.834) until typed.
struct FloorMarkerUpdate {
  int choice = 0;  // 0 "Z :", 1 "Z Diff :"
  double z = -277.834;
  double zDiff = -277.834;
};

// The "Transformation Details" box of a file transformation.
struct TransformDetailEntry {
  int nearestKind = 0;
  std::string name;
  double bearing = 0.0;  // degrees
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  int flag = 1;
};

struct DxfExportSettings;
class CKOVDoc;

class ModalDialogs {
 public:
  virtual ~ModalDialogs() = default;

  // The length box, modal; true after OK with entry.value the length.
  virtual bool EnterLength(LengthEntry& entry) = 0;
  // The bearing box (dd.mmss text), modal; every change is applied at once through `live`;
  // true after OK with the text as typed.
  virtual bool EnterBearing(std::string& bearingText, const std::function<void(double dms)>& live) = 0;
  // Shows the calculator pane, made the first time.
  virtual void ShowCalculator() = 0;
  // The "Room Error" box, modal: 1 after Yes, 2 after No or "Continue As Displayed". Without
  // an override the box opens with no parent window (view/MisclosureBox.cpp).
  virtual int ShowRoomError(RoomErrorEntry& entry);
  // The "Coordinate" box, modal; true after OK. Without an override the box opens with no
  // parent window (view/StartRoomDialogs.cpp).
  virtual bool EnterCoordinate(CoordinateEntry& entry);
  // The "Room Properties" box, modal; true after OK. Without an override the box opens with no
  // parent window (view/StartRoomDialogs.cpp).
  virtual bool EditRoomProperties(RoomPropertiesEntry& entry);
  // The marker box (kinds 1 and 2), modal; true after OK.
  virtual bool EditMarker(MarkerEntry& entry);
  // The "Update Floor Marker" box, modal; true after OK.
  virtual bool UpdateFloorMarker(FloorMarkerUpdate& entry);
  // The "Transformation Details" box, modal; true after OK.
  virtual bool TransformationDetails(TransformDetailEntry& entry);
  // The floors dialog (no contents of its own), modal.
  virtual void ShowFloors();
  // The "Symbol Manager", modal.
  virtual void ShowSymbolManager();
  // The "Export DXF Settings" box over the drawing; true after OK with what the writer is told.
  // Without an override (a view without the program's shell) it is cancelled: false.
  virtual bool DxfExportSettingsBox(CKOVDoc& doc, DxfExportSettings& settings);
};
