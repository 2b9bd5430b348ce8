/*
 * Lets model code run without a real view. Requests for state are answered from public fields that
 * a test sets beforehand, and requests for action are noted in counters and lists that it checks
 * afterwards. The region setters write the same fields the getters return, so a region the model
 * selects is what it gets back later. Deleting a room is the exception that reaches through to the
 * document.
 */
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
  // Puts back the host saved at construction, so nested fakes must be destroyed in reverse order,
  // or a host that is already gone could be reinstated.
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
  // The four label calls share one list, so a test can check their order across kinds; flag 1 here
  // is noted as "name 1". The region is not recorded.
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
  void SetSecondRegion(CRegion* region) override { secondRegion = region; }
  void FindRoomAtCursor() override { ++roomPicks; }
  void SetDrawingAllowed(bool allowed) override { drawingAllowed = allowed; }
  // Both pointers are cleared without being followed, so this works even when their regions no
  // longer exist.
  void ForgetDocumentObjects() override {
    currentRegion = nullptr;
    secondRegion = nullptr;
    ++forgets;
  }
  void UpdateSymbolGallery() override { ++symbolGalleryUpdates; }
  // Category 2, panel 0 and layer "WALLS" are noted as "2,0,WALLS".
  void UpdateLayerGallery(int category, int panel, const std::string& layer) override {
    layerGalleryUpdates.push_back(std::to_string(category) + "," + std::to_string(panel) + "," + layer);
  }
  void ShowBackupNotice() override { ++backupNotices; }
  void HideBackupNotice() override {}
  int GetDeferredBackupTicks() override { return deferredBackupTicks; }
  void SetDeferredBackupTicks(int ticks) override { deferredBackupTicks = ticks; }

  // Not owned, and may be null: DeleteRoom then still records the name and clears the regions, but
  // deletes nothing.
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
  int roomPicks = 0;
  bool drawingAllowed = true;
  int forgets = 0;
  int symbolGalleryUpdates = 0;
  std::vector<std::string> layerGalleryUpdates;
  int backupNotices = 0;
  int deferredBackupTicks = 0;

 private:
  ViewHost* m_previous;
};
