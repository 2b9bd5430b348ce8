/*
 * Replaces the laser meter and the modal boxes with scripted answers, so view code runs without a
 * device or a user. Expect calls queue the boxes in the order they should open; opening one takes
 * the front entry through Next, which reports a test failure if the kind differs, and the
 * destructor reports whatever never opened. Length, bearing and room error answers travel in the
 * entry itself, while boxes with a larger answer keep it in a queue of their own, filled by the
 * same Expect call.
 */
#include "FakeViewShell.h"

#include <gtest/gtest.h>

void FakeLaserMeter::StartReader() {
  calls.push_back("start");
  reading = true;
}

bool FakeLaserMeter::StopReader(int) {
  calls.push_back("stop");
  if (stopsWhenAsked) reading = false;
  // On a refusal, reading stays true, so a caller that measures regardless is reported by
  // MeasureDistance.
  return stopsWhenAsked;
}

double FakeLaserMeter::MeasureDistance() {
  calls.push_back("measure");
  // Measuring while the reader holds the port would race it for the reply.
  if (reading) ADD_FAILURE() << "The meter was asked to measure while its reader was reading";
  // With no distance scripted the meter answers 0.0. The failure above does not stop the call, so
  // a scripted distance is used up even then.
  if (distances.empty()) return 0.0;
  const double d = distances.front();
  distances.pop_front();
  return d;
}

ScriptedModalDialogs::~ScriptedModalDialogs() {
  for (const Expected& e : m_expected) ADD_FAILURE() << "The " << e.kind << " box was expected but never opened";
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectLength(double value, bool ok) {
  m_expected.push_back({"length", value, {}, ok});
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectBearing(const std::string& text, bool ok) {
  m_expected.push_back({"bearing", 0.0, text, ok});
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectCalculator() {
  m_expected.push_back({"calculator", 0.0, {}, true});
  return *this;
}

// The front entry must match exactly; later entries are not searched. On a mismatch it stays
// queued, and the caller gets a cancelled box of the kind it asked for, so the test runs on after
// the failure.
ScriptedModalDialogs::Expected ScriptedModalDialogs::Next(const std::string& kind) {
  if (m_expected.empty() || m_expected.front().kind != kind) {
    ADD_FAILURE() << "Unexpected " << kind << " box";
    return Expected{kind, 0.0, {}, false};
  }
  Expected e = m_expected.front();
  m_expected.pop_front();
  return e;
}

bool ScriptedModalDialogs::EnterLength(LengthEntry& entry) {
  // Copied before the answer is written, so the list shows what the box opened with.
  lengthBoxes.push_back(entry);
  const Expected e = Next("length");
  if (e.ok) entry.value = e.value;
  return e.ok;
}

bool ScriptedModalDialogs::EnterBearing(std::string& bearingText, const std::function<void(double)>& live) {
  const Expected e = Next("bearing");
  if (e.ok) {
    bearingText = e.text;
    // The callback runs once with the final text, read by stod as a plain decimal: "45.3000" gives
    // 45.3, with no conversion from minutes. Text that does not start with a number would throw
    // here.
    if (live) live(std::stod(e.text));
  }
  return e.ok;
}

void ScriptedModalDialogs::ShowCalculator() {
  Next("calculator");
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectCoordinate(const CoordinateEntry& answer, bool ok) {
  m_expected.push_back({"coordinate", 0.0, {}, ok});
  // The answer is queued even for a cancelled box, and EnterCoordinate removes it without using
  // it, so the next box finds its own answer in front.
  m_coordinates.push_back(answer);
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectRoomProperties(const RoomPropertiesEntry& answer, bool ok) {
  m_expected.push_back({"room properties", 0.0, {}, ok});
  m_roomProperties.push_back(answer);
  return *this;
}

bool ScriptedModalDialogs::EnterCoordinate(CoordinateEntry& entry) {
  coordinateBoxes.push_back(entry);
  const Expected e = Next("coordinate");
  if (e.kind != "coordinate" || m_coordinates.empty()) return false;
  if (e.ok) entry = m_coordinates.front();
  m_coordinates.pop_front();
  return e.ok;
}

bool ScriptedModalDialogs::EditRoomProperties(RoomPropertiesEntry& entry) {
  roomPropertiesBoxes.push_back(entry);
  const Expected e = Next("room properties");
  if (e.kind != "room properties" || m_roomProperties.empty()) return false;
  if (e.ok) entry = m_roomProperties.front();
  m_roomProperties.pop_front();
  return e.ok;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectRoomError(RoomErrorAnswer answer) {
  // The answer travels as a number in the entry's value field, and ShowRoomError casts it back.
  m_expected.push_back({"room error", static_cast<double>(answer), {}, true});
  return *this;
}

int ScriptedModalDialogs::ShowRoomError(RoomErrorEntry& entry) {
  roomErrorBoxes.push_back(entry);
  const Expected e = Next("room error");
  // An unexpected box ends like No (2) and leaves continueResult as the caller set it.
  if (e.kind != "room error" || !e.ok) return 2;
  const auto answer = static_cast<RoomErrorAnswer>(static_cast<int>(e.value));
  // As the box does: the continue result starts at 0, and the button ends the box like No.
  entry.continueResult = 0;
  if (answer == RoomErrorAnswer::continueAsDisplayed) {
    // The press is reported but still carried out. Continuing returns 2 just as No does, so
    // continueResult is what tells the two apart.
    if (entry.continueDisabled == 1) ADD_FAILURE() << "\"Continue As Displayed\" pressed while disabled";
    entry.continueResult = 1;
    return 2;
  }
  return answer == RoomErrorAnswer::yes ? 1 : 2;
}

namespace {
// Answers a scripted box of one kind from its queue of answers.
template <class Entry>
bool AnswerBox(ScriptedModalDialogs::Expected e, const char* kind, std::deque<Entry>& answers, Entry& entry) {
  // An entry changes only when the box is accepted; a cancelled box uses up its answer and leaves
  // the caller's values as they were.
  if (e.kind != kind || answers.empty()) return false;
  if (e.ok) entry = answers.front();
  answers.pop_front();
  return e.ok;
}
}  // namespace

ScriptedModalDialogs& ScriptedModalDialogs::ExpectMarker(const MarkerEntry& answer, bool ok) {
  m_expected.push_back({"marker", 0.0, {}, ok});
  m_markers.push_back(answer);
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectFloorMarkerUpdate(const FloorMarkerUpdate& answer, bool ok) {
  m_expected.push_back({"floor marker update", 0.0, {}, ok});
  m_floorMarkers.push_back(answer);
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectTransformDetails(const TransformDetailEntry& answer, bool ok) {
  m_expected.push_back({"transform details", 0.0, {}, ok});
  m_transformDetails.push_back(answer);
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectFloors() {
  m_expected.push_back({"floors", 0.0, {}, true});
  return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectSymbolManager() {
  m_expected.push_back({"symbol manager", 0.0, {}, true});
  return *this;
}

bool ScriptedModalDialogs::EditMarker(MarkerEntry& entry) {
  // Noted before AnswerBox can overwrite the entry, as in the two boxes below.
  markerBoxes.push_back(entry);
  return AnswerBox(Next("marker"), "marker", m_markers, entry);
}

bool ScriptedModalDialogs::UpdateFloorMarker(FloorMarkerUpdate& entry) {
  floorMarkerBoxes.push_back(entry);
  return AnswerBox(Next("floor marker update"), "floor marker update", m_floorMarkers, entry);
}

bool ScriptedModalDialogs::TransformationDetails(TransformDetailEntry& entry) {
  transformDetailBoxes.push_back(entry);
  return AnswerBox(Next("transform details"), "transform details", m_transformDetails, entry);
}

void ScriptedModalDialogs::ShowFloors() {
  // There is nothing to answer, so taking the entry from the queue is the whole check.
  Next("floors");
}

void ScriptedModalDialogs::ShowSymbolManager() {
  Next("symbol manager");
}

ScriptedModalDialogs& ScriptedModalDialogs::ExpectDxfSettings(const DxfExportSettings& answer, bool ok) {
  m_expected.push_back({"DXF settings", 0.0, {}, ok});
  m_dxfSettings.push_back(answer);
  return *this;
}

bool ScriptedModalDialogs::DxfExportSettingsBox(CKOVDoc&, DxfExportSettings& settings) {
  // The settings the box opened with are not recorded, unlike the entries of the other boxes with
  // queued answers, and the document is not used.
  const Expected e = Next("DXF settings");
  if (e.kind != "DXF settings" || m_dxfSettings.empty()) return false;
  if (e.ok) settings = m_dxfSettings.front();
  m_dxfSettings.pop_front();
  return e.ok;
}
