#pragma once
// A view over a drawing with a total station behind the shell: a scripted device ("MANUAL": its
// readings are the scripted manual-input box's) and scripted station boxes, for the view's
// tests of measured points, stations and closes on measured corners.

#include <memory>
#include <string>

#include "ScriptedStationDevice.h"
#include "ScriptedStationDialogs.h"
#include "ViewFixture.h"
#include "instruments/TotalStation.h"
#include "model/Station.h"

class ViewStationFixture : public ViewFixture {
 protected:
  ViewStationFixture() {
    TotalStation::Hooks hooks;
    hooks.device = [this] { return &device; };
    hooks.document = [this] { return &doc; };
    hooks.dialogs = &boxes;
    station = std::make_unique<TotalStation>(std::move(hooks));
    shell.instrument = station.get();
  }
  void AddStation(double x, double y, double z, const std::string& name, double height = 0.0) {
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, z), name, height));
  }

  ScriptedStationDevice device{"MANUAL"};
  ScriptedStationDialogs boxes;
  std::unique_ptr<TotalStation> station;
};
