#pragma once
// The station boxes as the program shows them: each opens its dialog over the main window.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "instruments/StationDialogs.h"

class TotalStation;

class QtStationDialogs : public StationDialogs {
 public:
  // meterType gives the laser meter's type at the time a box opens: the meters that send their
  // readings by themselves can type them into the boxes' height fields.
  QtStationDialogs(QWidget* parent, TotalStation& station, std::function<int()> meterType);

  bool EnterManualReading(ManualReading& reading) override;
  bool AskStationName(std::string& name) override;
  bool NewStation(CKOVDoc& doc, const std::string& caption) override;
  bool TwoPointStation(CKOVDoc& doc, TwoPointStationEntry& entry) override;
  bool StationSetup(CKOVDoc& doc) override;
  bool StationResection(CKOVDoc& doc) override;
  bool ModifyStation(CKOVDoc& doc) override;
  bool TpsOptions(int& choice) override;

 private:
  int MeterType() const { return m_meterType ? m_meterType() : 0; }
  QPointer<QWidget> m_parent;
  TotalStation& m_station;
  std::function<int()> m_meterType;
};
