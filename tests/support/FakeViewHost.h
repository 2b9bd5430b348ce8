#pragma once
// A view host for model tests: holds a document and records what the model asks of the view.

#include <string>
#include <vector>

#include "model/KOVDoc.h"
#include "model/ViewHost.h"

class FakeViewHost : public ViewHost {
 public:
  // Installs itself as the view host; the previous host comes back on destruction.
  explicit FakeViewHost(CKOVDoc* doc = nullptr);
  ~FakeViewHost() override;

  CKOVDoc* GetDocument() override { return doc; }
  int GetSelectedLayerIndex() override { return selectedLayer; }
  void SetKeypadDistance(const std::string& text) override { keypadDistance = text; }
  CRegion* GetCurrentRegion() override { return currentRegion; }
  void SetCurrentRegion(CRegion* region) override { currentRegion = region; }
  CRegion* GetSecondRegion() override { return secondRegion; }
  ScreenRect GetSelectionRect() override { return selectionRect; }
  ScreenSize GetWindowSize() override { return windowSize; }
  int GetPromptStep() override { return promptStep; }
  void ShowSelectionAndRepaint() override { ++selectionRepaints; }
  void InvalidateAll() override { ++fullRepaints; }
  void PlaceRoomNameLabel(CRegion&, int flag) override { labelCalls.push_back("name " + std::to_string(flag)); }
  void PlaceFloorCoveringLabel(CRegion&, int flag) override {
    labelCalls.push_back("covering " + std::to_string(flag));
  }
  void PlaceCeilingHeightLabels(CRegion&, int flag) override {
    labelCalls.push_back("ceiling " + std::to_string(flag));
  }
  void PlaceFloorLevelLabel(CRegion&, int flag) override { labelCalls.push_back("floor " + std::to_string(flag)); }
  // Deletes the room from the document as the view does: its regions are emptied with
  // relinking and it leaves the room list.
  void DeleteRoom(CRoom& room, bool recursive) override;

  CKOVDoc* doc;
  int selectedLayer = -1;
  std::string keypadDistance;
  CRegion* currentRegion = nullptr;
  CRegion* secondRegion = nullptr;
  ScreenRect selectionRect;
  ScreenSize windowSize{800, 600};
  int promptStep = 0;
  int selectionRepaints = 0;
  int fullRepaints = 0;
  std::vector<std::string> labelCalls;
  std::vector<std::string> deletedRooms;

 private:
  ViewHost* m_previous;
};
