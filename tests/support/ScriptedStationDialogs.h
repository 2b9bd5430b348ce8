#pragma once
// The station boxes for tests: each box a test expects is scripted with a function; a box that
// opens without one fails the test at once and answers Cancel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "instruments/StationDialogs.h"

class ScriptedStationDialogs : public StationDialogs {
 public:
  std::function<bool(ManualReading&)> manual;
  std::function<bool(std::string&)> name;
  std::function<bool(CKOVDoc&, const std::string&)> newStation;
  std::function<bool(CKOVDoc&, TwoPointStationEntry&)> twoPoint;
  std::function<bool(CKOVDoc&)> setup;
  std::function<bool(CKOVDoc&)> resection;
  std::function<bool(CKOVDoc&)> modify;
  std::function<bool(int&)> options;

  // Answers the next manual-input boxes with these readings in turn (degrees and metres; a
  // negative distance answers "Send &Error"). A new script replaces what is left of the last.
  void ManualReadings(std::vector<ManualReading> readings) {
    m_readings = std::move(readings);
    m_next = 0;
    manual = [this](ManualReading& r) {
      if (m_next >= m_readings.size()) {
        ADD_FAILURE() << "no more scripted manual readings";
        return false;
      }
      const ManualReading& want = m_readings[m_next++];
      if (want.distance < 0.0) return false;  // a negative distance scripts "Send &Error"
      r.horizontal = want.horizontal;
      r.vertical = want.vertical;
      r.distance = want.distance;
      return true;
    };
  }
  std::size_t ManualReadingsUsed() const { return m_next; }

  bool EnterManualReading(ManualReading& r) override { return Run("manual input", manual, r); }
  bool AskStationName(std::string& n) override { return Run("station name", name, n); }
  bool NewStation(CKOVDoc& doc, const std::string& caption) override {
    if (!newStation) return Unexpected("new station");
    return newStation(doc, caption);
  }
  bool TwoPointStation(CKOVDoc& doc, TwoPointStationEntry& e) override {
    if (!twoPoint) return Unexpected("two-point station");
    return twoPoint(doc, e);
  }
  bool StationSetup(CKOVDoc& doc) override { return Run("station setup", setup, doc); }
  bool StationResection(CKOVDoc& doc) override { return Run("station resection", resection, doc); }
  bool ModifyStation(CKOVDoc& doc) override { return Run("modify station", modify, doc); }
  bool TpsOptions(int& choice) override { return Run("options", options, choice); }

 private:
  template <typename F, typename A>
  static bool Run(const char* what, const F& f, A& a) {
    if (!f) return Unexpected(what);
    return f(a);
  }
  static bool Unexpected(const char* what) {
    ADD_FAILURE() << "unexpected " << what << " box";
    return false;
  }
  std::vector<ManualReading> m_readings;
  std::size_t m_next = 0;
};
