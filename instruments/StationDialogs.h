#pragma once
// The boxes of the total-station tools, behind one seam so that their flows can be scripted in
// tests: the manual-input box that stands in for the instrument, the station name prompt, the
// new-station and two-point set-up boxes that the station dialogs open in turn, and the station
// dialogs the view's commands open. The shell provides the real boxes (QtStationDialogs).

#include <string>

class CKOVDoc;

// What the "Enter Angles and Distances" box starts with and gives back. The flags enable the
// fields; after OK the angles are decimal degrees (typed as dd.mmss) and the distance metres.
struct ManualReading {
  int horizontalEnabled = 1;
  int verticalEnabled = 1;
  int distanceEnabled = 1;
  double horizontal = 0.0;
  double vertical = 90.0;
  double distance = 5.0;
};

// What the "Resection - Station Setup" box starts with and gives back: six texts as typed.
struct TwoPointStationEntry {
  std::string caption = "Resection - Station Setup";
  std::string atName;
  std::string roName;
  std::string x;
  std::string y;
  std::string z;
  std::string instrumentHeight;
};

class StationDialogs {
 public:
  virtual ~StationDialogs() = default;

  // The manual-input box; false after "Send &Error".
  virtual bool EnterManualReading(ManualReading& reading) = 0;
  // The "Enter name" box with the proposal in `name`; true after OK with the text typed.
  virtual bool AskStationName(std::string& name) = 0;
  // The "New Station" box with its caption; true after it appended a station to the document.
  virtual bool NewStation(CKOVDoc& doc, const std::string& caption) = 0;
  // The "Resection - Station Setup" box over the document's stations; true after "&Set RO".
  virtual bool TwoPointStation(CKOVDoc& doc, TwoPointStationEntry& entry) = 0;

  // The view's station commands. Each runs its dialog modally and gives true when it ended with
  // OK and changed the stations, so that the plan is redrawn.
  virtual bool StationSetup(CKOVDoc& doc) = 0;
  virtual bool StationResection(CKOVDoc& doc) = 0;
  virtual bool ModifyStation(CKOVDoc& doc) = 0;
  // The "Options" box with the reading choice (0 TPS, 1 Manual); true after OK.
  virtual bool TpsOptions(int& choice) = 0;
};
