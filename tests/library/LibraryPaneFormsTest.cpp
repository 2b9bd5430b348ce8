#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/RoomPropertiesForm.h"
#include "library/SymbolPaneForms.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "tests/support/DrawingChangeCases.h"
#include "tests/support/FakeViewHost.h"
#include "tests/support/PlanBuilder.h"

namespace {

// Two rooms: the pane's own (4 x 3, at the origin) and another one beside it.
class LibraryPaneFormsTest : public ::testing::Test {
 protected:
  CKOVDoc doc;
  FakeViewHost host{&doc};
  CRegion* own = AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  CRegion* other = AddRectangularRoom(doc, 10, 0, 14, 3, Turn::clockwise);
};

TEST_F(LibraryPaneFormsTest, SymbolPaneDropsItsSymbolExactlyWhenItsRegionGoes) {
  CPlacedSymbol* symbol = own->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>());
  for (const DrawingChangeCase& c : kDrawingChangeCases) {
    SCOPED_TRACE(c.name);
    NewSymbolForm form(&host);
    form.placedSymbol = symbol;
    form.OnDrawingChange(ChangeFor(c, own));
    EXPECT_EQ(form.placedSymbol == nullptr, c.dropsOwn);
  }
}

TEST_F(LibraryPaneFormsTest, RoomEditorDropsItsRoomExactlyWhenItsRegionsGo) {
  // A second region of the own room: its going alone leaves the room.
  CRegion* second = AddRegion(*own->m_pOwner, {{0, 3}, {0, 5}, {4, 5}, {4, 3}, {0, 3}});
  for (const DrawingChangeCase& c : kDrawingChangeCases) {
    SCOPED_TRACE(c.name);
    RoomPropertiesForm form(&host);
    host.currentRegion = own;
    form.TakeCurrentRoom();
    ASSERT_EQ(form.room, own->m_pOwner);
    form.OnDrawingChange(ChangeFor(c, own));
    EXPECT_EQ(form.room == nullptr, c.dropsOwn);
  }
  RoomPropertiesForm form(&host);
  form.room = own->m_pOwner;
  form.OnDrawingChange(DrawingChange::RegionsDeleted([second](const CRegion* r) { return r == second; }));
  EXPECT_EQ(form.room, own->m_pOwner);
}

std::vector<std::string> NamesOf(const CPlacedSymbolArray& symbols) {
  std::vector<std::string> names;
  for (const CPlacedSymbol* symbol : symbols)
    names.push_back(symbol->m_strName + "@" + std::to_string(symbol->m_nWall));
  return names;
}

TEST_F(LibraryPaneFormsTest, SymbolPreviewFollowsThePickAndLeavesPlacedSymbols) {
  auto placed = std::make_unique<CPlacedSymbol>();
  placed->m_strName = "Door";
  placed->m_nWall = 9;
  own->m_placedSymbols.Add(std::move(placed));
  NewSymbolForm form(&host);
  form.symbolName = "Window";

  form.PlacePreviewOnWall(nullptr, *own, 1, 2);
  EXPECT_EQ(NamesOf(own->m_placedSymbols), (std::vector<std::string>{"Door@9", "Window@2"}));
  ASSERT_EQ(form.placedSymbol, own->m_placedSymbols.GetLast());
  EXPECT_EQ(form.placedSymbol->m_nReferenceVertex, 1);
  EXPECT_EQ(form.previewFlag, 1);

  // The same region: the preview moves, nothing is added.
  CPlacedSymbol* preview = form.placedSymbol;
  form.PlacePreviewOnWall(own, *own, 2, 3);
  EXPECT_EQ(form.placedSymbol, preview);
  EXPECT_EQ(NamesOf(own->m_placedSymbols), (std::vector<std::string>{"Door@9", "Window@3"}));
  EXPECT_EQ(preview->m_nReferenceVertex, 2);

  // Another region: only the preview leaves the previous region.
  form.PlacePreviewOnWall(own, *other, 0, 1);
  EXPECT_EQ(NamesOf(own->m_placedSymbols), (std::vector<std::string>{"Door@9"}));
  EXPECT_EQ(NamesOf(other->m_placedSymbols), (std::vector<std::string>{"Window@1"}));
  EXPECT_EQ(form.placedSymbol, other->m_placedSymbols.GetLast());

  // A symbol placed after the preview is the previous region's last: it stays.
  auto later = std::make_unique<CPlacedSymbol>();
  later->m_strName = "Socket";
  later->m_nWall = 7;
  other->m_placedSymbols.Add(std::move(later));
  form.PlacePreviewOnWall(other, *own, 0, 0);
  EXPECT_EQ(NamesOf(other->m_placedSymbols), (std::vector<std::string>{"Window@1", "Socket@7"}));
  EXPECT_EQ(NamesOf(own->m_placedSymbols), (std::vector<std::string>{"Door@9", "Window@0"}));

  // Without a preview shown (the pane edits a placed symbol), the symbol it holds stays.
  form.previewFlag = 0;
  form.PlacePreviewOnWall(own, *other, 1, 1);
  EXPECT_EQ(NamesOf(own->m_placedSymbols), (std::vector<std::string>{"Door@9", "Window@0"}));
}

}  // namespace
