#pragma once
// The "Station Setup" box without its window: the two station lists, the coordinates shown for
// the chosen stations, the two heights, and the buttons that create stations, orient the
// instrument on the RO station and check the orientation by measuring the RO station. The Qt
// dialog copies its widgets into these members before a handler and shows them again after.

#include <string>
#include <vector>

class CKOVDoc;
class StationDialogs;
class TotalStation;

// "The AT Station and RO Station must be different".
inline constexpr char kSameStationsMessage[] = "The AT Station and RO Station must be different";
// Check RO measures from the document's set-up station, so without one there is nothing to check.
inline constexpr char kNoSetupStationMessage[] =
    "There is no set-up station: choose the AT and RO stations and set the RO first.";
inline constexpr char kNoRoStationMessage[] = "There is no RO station: choose the RO station first.";

class StationSetupForm {
 public:
  static constexpr int IDD = 177;
  enum {
    IDC_AT_STATION = 1059,
    IDC_NEW_STATION = 1064,
    IDC_AT_X = 1065,
    IDC_AT_Y = 1066,
    IDC_AT_Z = 1067,
    IDC_INST_HEIGHT = 1073,
    IDC_RO_STATION = 1061,
    IDC_NEW_STATION_RO = 1070,
    IDC_RO_X = 1068,
    IDC_RO_Y = 1069,
    IDC_RO_Z = 1071,
    IDC_TARGET_HEIGHT = 1072,
    IDC_SET_RO = 1074,
    IDC_CHECK_RO = 1075,
  };

  StationSetupForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs);

  void OnInitDialog();
  // The list's selection (m_nATIndex / m_nROIndex) has changed.
  void OnSelchangeAtStation();
  void OnSelchangeRoStation();
  // Focus left a height field.
  void OnKillfocusInstHeight();
  void OnKillfocusTargetHeight();
  void OnNewStation();
  void OnNewStationRo();
  void OnSetRo();
  void OnCheckRo();
  void OnOK();

  // Entries of both lists: entry i names station i.
  std::vector<std::string> m_stationNames;
  int m_nATIndex = -1;  // -1: nothing selected
  int m_nROIndex = -1;
  std::string m_strATX, m_strATY, m_strATZ;
  std::string m_strROX, m_strROY, m_strROZ;
  double m_dInstrumentHeight = 0.0;
  double m_dTargetHeight = 0.0;

  std::string m_strNewStationText = "&New Station";
  bool m_bNewStationEnabled = true;
  bool m_bNewStationRoEnabled = true;
  bool m_bNewStationRoVisible = true;
  bool m_bSetRoEnabled = false;
  bool m_bCheckRoEnabled = false;

  // Set once a station was created or the orientation was set: the plan is redrawn.
  int m_bStationsChanged = 0;

 private:
  std::string ListName(int index) const;
  void StoreHeights(const std::string& atName, const std::string& roName);
  void ShowAtStation();
  void ShowRoStation();
  void AddLastStationToLists();

  CKOVDoc& m_doc;
  TotalStation& m_station;
  StationDialogs& m_dialogs;
};
