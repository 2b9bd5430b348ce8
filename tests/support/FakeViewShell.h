#pragma once
// The drawing view's shell for tests without a frame: it records what the view shows and asks
// of the frame, holds the settings, a fake laser meter, and modal boxes answered from a script
// (a box that was not scripted fails the test at once).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "exchange/DxfSettings.h"
#include "platform/gui/CommandRegistry.h"
#include "view/LaserMeterLink.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

// A laser meter whose reader the test watches: every start and stop is recorded.
class FakeLaserMeter : public LaserMeterLink {
 public:
  int MeterType() override { return meterType; }
  bool IsConnected() override { return connected; }
  bool IsReading() override { return reading; }
  void StartReader() override;
  bool StopReader(int timeoutMs) override;
  // The next of `distances` (0 once they are used up); refused while the reader still reads.
  double MeasureDistance() override;
  void SetLaser(bool on) override { calls.push_back(on ? "laser on" : "laser off"); }
  void MoveBufferSelection(int delta) override { bufferMoves += delta; }

  int meterType = 2;
  bool connected = true;
  bool reading = false;
  // false: the reader does not end when asked (StopReader times out).
  bool stopsWhenAsked = true;
  std::vector<std::string> calls;  // "start", "stop", "measure"
  std::deque<double> distances;
  int bufferMoves = 0;
};

// Modal boxes answered in order from the script.
class ScriptedModalDialogs : public ModalDialogs {
 public:
  ~ScriptedModalDialogs() override;
  // The next length box is answered OK with the value (or Cancel).
  ScriptedModalDialogs& ExpectLength(double value, bool ok = true);
  ScriptedModalDialogs& ExpectBearing(const std::string& text, bool ok = true);
  ScriptedModalDialogs& ExpectCalculator();
  // The next "Room Error" box is answered with its button; the box as opened is kept in
  // roomErrorBoxes.
  enum class RoomErrorAnswer { yes, no, continueAsDisplayed };
  ScriptedModalDialogs& ExpectRoomError(RoomErrorAnswer answer);
  // The next "Coordinate" box is answered OK with the values (or Cancel); the box as opened is
  // kept in coordinateBoxes.
  ScriptedModalDialogs& ExpectCoordinate(const CoordinateEntry& answer, bool ok = true);
  // The next "Room Properties" box is answered OK with the values (or Cancel); the box as opened
  // is kept in roomPropertiesBoxes.
  ScriptedModalDialogs& ExpectRoomProperties(const RoomPropertiesEntry& answer, bool ok = true);

  bool EnterLength(LengthEntry& entry) override;
  bool EnterBearing(std::string& bearingText, const std::function<void(double)>& live) override;
  void ShowCalculator() override;
  int ShowRoomError(RoomErrorEntry& entry) override;
  bool EnterCoordinate(CoordinateEntry& entry) override;
  bool EditRoomProperties(RoomPropertiesEntry& entry) override;
  // The marker box, the "Update Floor Marker" box and the "Transformation Details" box: the
  // next one is answered OK with the values (or Cancel); each box as opened is kept.
  ScriptedModalDialogs& ExpectMarker(const MarkerEntry& answer, bool ok = true);
  ScriptedModalDialogs& ExpectFloorMarkerUpdate(const FloorMarkerUpdate& answer, bool ok = true);
  ScriptedModalDialogs& ExpectTransformDetails(const TransformDetailEntry& answer, bool ok = true);
  // The floors dialog and the symbol manager are expected (they only open and close).
  ScriptedModalDialogs& ExpectFloors();
  ScriptedModalDialogs& ExpectSymbolManager();
  bool EditMarker(MarkerEntry& entry) override;
  bool UpdateFloorMarker(FloorMarkerUpdate& entry) override;
  bool TransformationDetails(TransformDetailEntry& entry) override;
  void ShowFloors() override;
  void ShowSymbolManager() override;
  // The next "Export DXF Settings" box is answered OK with the settings (or Cancel).
  ScriptedModalDialogs& ExpectDxfSettings(const DxfExportSettings& answer, bool ok = true);
  bool DxfExportSettingsBox(CKOVDoc& doc, DxfExportSettings& settings) override;
  std::vector<MarkerEntry> markerBoxes;
  std::vector<FloorMarkerUpdate> floorMarkerBoxes;
  std::vector<TransformDetailEntry> transformDetailBoxes;

  std::vector<LengthEntry> lengthBoxes;
  std::vector<RoomErrorEntry> roomErrorBoxes;
  std::vector<CoordinateEntry> coordinateBoxes;
  std::vector<RoomPropertiesEntry> roomPropertiesBoxes;

  // One scripted answer.
  struct Expected {
    std::string kind;
    double value = 0.0;
    std::string text;
    bool ok = true;
  };

 private:
  Expected Next(const std::string& kind);
  std::deque<Expected> m_expected;
  // The answers of the scripted "Coordinate" and "Room Properties" boxes, in order.
  std::deque<CoordinateEntry> m_coordinates;
  std::deque<RoomPropertiesEntry> m_roomProperties;
  std::deque<MarkerEntry> m_markers;
  std::deque<FloorMarkerUpdate> m_floorMarkers;
  std::deque<TransformDetailEntry> m_transformDetails;
  std::deque<DxfExportSettings> m_dxfSettings;
};

class FakeViewShell : public ViewShell {
 public:
  void ShowModeText(const std::string& text) override {
    modeText = text;
    modeTexts.push_back(text);
  }
  void ShowPromptText(const std::string& text) override {
    promptText = text;
    promptTexts.push_back(text);
  }
  void ShowCoordinates(const std::string& text) override { coordinates = text; }
  std::string EntryText() override { return entryText; }
  void SetEntryText(const std::string& text) override { entryText = text; }
  int SelectedLayerIndex() override { return selectedLayer; }
  void SetLayerSelection(const std::string& name) override { layerSelections.push_back(name); }
  void RequestLayerRefill() override { ++layerRefills; }
  void RefreshLeftPane() override {}
  QPoint LeftPaneOrigin() override { return {}; }
  void SetRibbonContext(int context) override { ribbonContexts.push_back(context); }
  bool ShowDialogPane(int paneId, QWidget*, int) override {
    shownPanes.push_back(paneId);
    return true;
  }
  void HideDialogPane(int paneId, bool) override { hiddenPanes.push_back(paneId); }
  bool IsDialogPaneVisible(int) override { return false; }
  void UpdateSymbolGallery() override {}
  void UpdateLayerGallery(int, int, const std::string&) override {}
  // Recorded; run through the registry too when a test gives the shell one (as the frame's).
  bool ExecuteCommand(int id) override {
    commands.push_back(id);
    return registry == nullptr || registry->Execute(id);
  }
  void ShowHelp() override {}
  ApplicationSettings& Settings() override { return settings; }
  void SaveSettings() override {}
  LaserMeterLink* LaserMeter() override { return hasMeter ? &meter : nullptr; }
  ModalDialogs& Dialogs() override { return dialogs; }
  TotalStation* Instrument() override { return instrument; }

  std::string modeText;
  std::string promptText;
  std::vector<std::string> modeTexts;
  std::vector<std::string> promptTexts;
  std::string coordinates;
  std::string entryText;
  int selectedLayer = 0;
  std::vector<std::string> layerSelections;
  int layerRefills = 0;
  std::vector<int> ribbonContexts;
  std::vector<int> shownPanes;
  std::vector<int> hiddenPanes;
  std::vector<int> commands;
  CommandRegistry* registry = nullptr;
  ApplicationSettings settings;
  bool hasMeter = false;
  FakeLaserMeter meter;
  // The total station the view measures with; none unless a test gives one.
  TotalStation* instrument = nullptr;
  ScriptedModalDialogs dialogs;
};
