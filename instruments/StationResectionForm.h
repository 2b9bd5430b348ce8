#pragma once
// "Station Resection" without a window: the surveyor sets the instrument up anywhere, measures a
// left and a right known station, and OK works out where the instrument stands, confirms the new
// station's names and heights in the "Resection - Station Setup" box, orients the circle on the
// right station and adds the new station as the set-up station. The Qt dialog shows these fields
// and calls the handlers.

#include <string>
#include <vector>

#include "instruments/SurveyMath.h"

class CKOVDoc;
class StationDialogs;
class TotalStation;

class StationResectionForm {
 public:
  // One known station and its sighting.
  struct Side {
    int index = -1;  // selected list entry, -1 none
    std::string x;
    std::string y;
    std::string z;
    std::string targetHeight;
    PolarReading reading;
    int measured = 0;
  };

  StationResectionForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs);

  void OnInitDialog();
  void OnSelchangeFirstStation(int index);
  void OnSelchangeSecondStation(int index);
  void OnMeasureFirst();
  void OnMeasureSecond();
  // The computation; true when the new station was made and the dialog ends with OK.
  bool OnOK();

  std::vector<std::string> m_stationNames;
  Side m_left;
  Side m_right;
  std::string m_strInstrumentHeight;
  bool m_bOkEnabled = false;
  int m_bStationsChanged = 0;

 private:
  void ShowStation(Side& side, int index);
  void Measure(Side& side);

  CKOVDoc& m_doc;
  TotalStation& m_station;
  StationDialogs& m_dialogs;
};
