#pragma once
// A drawing with a total station over a scripted device ("MANUAL": its readings are the
// scripted manual-input box's) and scripted station boxes and messages, for the tests of the
// station tools.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptedPrompts.h"
#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "instruments/TotalStation.h"
#include "model/KOVDoc.h"
#include "model/Station.h"

class StationFixture : public ::testing::Test {
 protected:
  StationFixture() : station(Hooks()) {}

  TotalStation::Hooks Hooks() {
    TotalStation::Hooks hooks;
    hooks.device = [this]() -> IDeviceConnnect* { return &device; };
    hooks.document = [this]() -> CKOVDoc* { return &doc; };
    hooks.dialogs = &dialogs;
    return hooks;
  }
  void AddStation(const std::string& name, double x, double y, double z = 0.0, double height = 0.0) {
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, z), name, height));
  }

  CKOVDoc doc;
  ScriptedStationDevice device{"MANUAL"};
  ScriptedStationDialogs dialogs;
  ScriptedPrompts prompts;
  TotalStation station;
};
