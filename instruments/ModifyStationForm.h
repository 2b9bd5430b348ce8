#pragma once
// "Edit Station" without a window: corrects a control station's coordinates and height, or deletes
// a station that is neither the set-up nor the reference station.

#include <string>
#include <vector>

class CKOVDoc;

class ModifyStationForm {
 public:
  explicit ModifyStationForm(CKOVDoc& doc);

  void OnInitDialog();
  void OnSelchangeStation(int index);
  // Writes the fields to the chosen station.
  void OnApply();
  // Writes the fields; the box then ends with OK.
  void OnOK();
  // True when the station was deleted and the box ends with OK; false (with a message) for a
  // station in use.
  bool OnDelete();

  std::vector<std::string> m_stationNames;
  int m_nSelected = -1;
  std::string m_strX;
  std::string m_strY;
  std::string m_strZ;
  std::string m_strHeight = "0.0";
  int m_bStationsChanged = 0;

 private:
  void ShowStation(int index);
  void WriteStation();

  CKOVDoc& m_doc;
};
