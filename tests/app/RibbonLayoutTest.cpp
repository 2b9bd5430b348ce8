// The program's ribbon: its layout and category indexes, the context tabs of the editing
// contexts, and the layer and symbol galleries built from a document.

#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingDrawingContext.h"
#include "TempFolder.h"
#include "app/RibbonGalleries.h"
#include "app/RibbonLayout.h"
#include "model/KOVDoc.h"
#include "platform/gui/CommandRegistry.h"

namespace {

// --- Layout -------------------------------------------------------------------------------

TEST(RibbonLayoutTest, CategoriesStandAtTheirIndexes) {
  const RibbonModel model = BuildRibbonLayout();
  // The five standing categories carry context 0 and an empty context name. The five context tabs
  // are all called "Tools", so only the context id and context name tell them apart. A row's place
  // in this table is the category index under test, so a category added or moved in the layout
  // changes this table as well.
  const struct {
    const char* name;
    int context;
    const char* contextName;
  } expected[] = {{"File", 0, ""},
                  {"Room", 0, ""},
                  {"Symbol", 0, ""},
                  {"View", 0, ""},
                  {"Device", 0, ""},
                  {"Tools", ID_CONTEXT_ROOM, "Rooms"},
                  {"Tools", ID_CONTEXT_SYMBOLS, "Symbols Context"},
                  {"Tools", ID_CONTEXT_COMPUTE, "Compute"},
                  {"Tools", ID_CONTEXT_TRANSFORM, "Transform"},
                  {"Tools", ID_CONTEXT_PATH, "Path"}};
  // Stops the test on a wrong count, because the loop below reads ten categories by index.
  ASSERT_EQ(model.GetCount(), 10);
  for (int i = 0; i < 10; ++i) {
    const RibbonCategory& category = model.categories[static_cast<std::size_t>(i)];
    EXPECT_EQ(category.name, expected[i].name) << i;
    EXPECT_EQ(category.contextId, expected[i].context) << i;
    EXPECT_EQ(category.contextName, expected[i].contextName) << i;
  }
  // The File category has a name and an index but nothing in it. It keeps index 0 occupied, so
  // Room starts at 1.
  EXPECT_TRUE(model.categories[0].panels.empty());
}

// Compares the panel names of each category in order. Code addresses a panel by its number, so
// swapping two panels would send a gallery or an inserted element to the wrong one even though
// every name is still present.
TEST(RibbonLayoutTest, PanelsStandInOrderAndTheRunTimeOnesAreEmpty) {
  const RibbonModel model = BuildRibbonLayout();
  // The outer position is the category index and the inner one the panel index. For example, row 3
  // is View, whose panel 5 is "Layers".
  const std::vector<std::vector<const char*>> panels = {
      {},
      {"Start Room", "Edit", "Attributes"},
      {"Gallery", "Symbols"},
      {"Navigate 2D", "Report", "Dialogue", "Query", "Mode", "Layers"},
      {"Total Station", "Disto", "Connection Type"},
      {"Options", "Navigate 2D", "Device", "Layers"},
      {"Freehand", "Navigate 2D", "Device"},
      {"Walls", "Computation", "Navigate 2D", "Device"},
      {"Transformation", "Rotation", "Navigate 2D"},
      {"Options", "Navigate 2D", "Device"}};
  for (std::size_t c = 0; c < panels.size(); ++c) {
    const RibbonCategory& category = model.categories[c];
    // The sizes must agree before the inner loop indexes the category's panels by the expected
    // list.
    ASSERT_EQ(category.panels.size(), panels[c].size()) << c;
    for (std::size_t p = 0; p < panels[c].size(); ++p)
      EXPECT_EQ(category.panels[p].name, panels[c][p]) << c << "," << p;
  }
  // The symbol gallery and both layer galleries depend on the document's contents, so the static
  // layout leaves their panels without elements. The gallery functions fill them later and expect
  // to find them empty or holding only the previous gallery.
  EXPECT_EQ(model.categories[kRibbonSymbolCategory].panels[kRibbonSymbolGalleryPanel].GetCount(), 0);
  EXPECT_EQ(model.categories[kRibbonViewCategory].panels[kRibbonViewLayersPanel].GetCount(), 0);
  EXPECT_EQ(model.categories[kRibbonRoomsToolsCategory].panels[kRibbonRoomsLayersPanel].GetCount(), 0);
  // "View Disto Buffer" goes in as the fourth element of this panel.
  EXPECT_EQ(model.categories[kRibbonSymbolsToolsCategory].panels[kRibbonSymbolsDevicePanel].GetCount(), 3);
}

// Reads the elements back through the ribbon manager and not from the model, so the test also
// covers what LoadModel makes of the layout.
TEST(RibbonLayoutTest, ElementsCarryTheirTextCommandAndKind) {
  // The manager is given a pointer to the registry. Declared first, the registry is destroyed last
  // and outlives the manager.
  CommandRegistry commands;
  CRibbonManager ribbon(&commands);
  ribbon.LoadModel(BuildRibbonLayout());
  using K = RibbonElementKind;
  // The first three numbers address an element by category, panel and position. A row of kind menu
  // has id 0, since it only opens its sub-items, while a split button has both a command of its
  // own and sub-items. Row 5,0,3 is such a menu with four entries; row 2,1,0 is a split button
  // with command 32786 and three entries.
  const struct {
    int category, panel, element;
    const char* text;
    int id;
    K kind;
    std::size_t items;
  } cases[] = {
      {1, 0, 3, "From a Symbol", 33053, K::button, 0},
      {1, 2, 3, "Create Template", 32962, K::button, 0},
      {2, 1, 0, "Add Symbol", 32786, K::splitButton, 3},
      {2, 1, 4, "Add Recess", 32986, K::button, 0},
      {2, 1, 8, "Add Floor Marker", 32790, K::splitButton, 2},
      {3, 0, 1, "Extents", 32782, K::splitButton, 3},
      {3, 1, 0, "Room Missclousures", 32983, K::button, 0},
      {3, 4, 0, "3D", 32793, K::checkBox, 0},
      {3, 4, 4, "Hide Symbols", 1016, K::checkBox, 0},
      {4, 0, 1, "Station Resection", 33012, K::splitButton, 3},
      {4, 1, 2, "Trigger Disto", 32894, K::checkBox, 0},
      {4, 2, 0, "Virtual COM port", 33380, K::checkBox, 0},
      {5, 0, 2, "Undo\\Redo Last action", 33049, K::button, 0},
      {5, 0, 3, "Fillet Wall", 0, K::menu, 4},
      {5, 0, 7, "End Room", 0, K::menu, 3},
      {5, 2, 0, "Adjust to Total Station Measurement and Continue", 33038, K::button, 0},
      {6, 0, 0, "Freehand", 32944, K::splitButton, 3},
      {6, 1, 1, "Extents", 32782, K::splitButton, 4},
      {6, 2, 2, "Bluetooth", 32981, K::button, 0},
      {7, 0, 0, "Edit Walls", 32798, K::splitButton, 2},
      {7, 3, 0, "Bluetooth", 32981, K::button, 0},
      {8, 1, 1, "Rotate to Match Wall", 32837, K::button, 0},
      {9, 0, 5, "End Path", 32931, K::button, 0},
      {9, 2, 0, "Trigger &Disto", 0, K::button, 0},
  };
  for (const auto& c : cases) {
    // Names the failing row by its address, as all rows share the same checks.
    SCOPED_TRACE(std::to_string(c.category) + "," + std::to_string(c.panel) + "," + std::to_string(c.element));
    EXPECT_EQ(ribbon.GetElementText(c.category, c.panel, c.element), c.text);
    const CRibbonBaseElement* element = ribbon.GetElement(c.category, c.panel, c.element);
    // A wrong address gives no element, and the checks below dereference the pointer.
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetID(), c.id);
    EXPECT_EQ(element->Kind(), c.kind);
    EXPECT_EQ(element->GetSubItems().size(), c.items);
  }
  // The table only counts sub-items, so their order and content are sampled here. End Room has
  // three entries, and index 2 is the last of them.
  const auto& endRoom = ribbon.GetElement(5, 0, 7)->GetSubItems();
  EXPECT_EQ(endRoom[2].text, "Create Rectangle");
  EXPECT_EQ(endRoom[2].commandId, 32931);
  // The "Extents" button stands in several panels with the same command but not the same list: the
  // View tab's has three entries, this one a fourth, "Fit".
  EXPECT_EQ(ribbon.GetElement(6, 1, 1)->GetSubItems()[3].text, "Fit");
}

// Covers the two parts of the model that lie outside the categories: the application button's menu
// and the elements placed in the tab row.
TEST(RibbonLayoutTest, ApplicationMenuAndTabRowElements) {
  const RibbonModel model = BuildRibbonLayout();
  EXPECT_EQ(model.applicationButtonText, "File");
  // The items column counts the entries of a submenu, 0 where the row is a plain command. Only
  // Help and Exit are marked for the bottom row. An ampersand stands before the mnemonic letter
  // and is part of the stored text.
  const struct {
    const char* text;
    int id;
    std::size_t items;
    bool bottom;
  } menu[] = {{"&New", 57600, 0, false},        {"&Open...", 57601, 0, false},     {"&Save", 57603, 0, false},
              {"Save &As...", 57604, 0, false}, {"&Import Data", 32839, 3, false}, {"&Export Data", 32825, 5, false},
              {"O&ptions", 32806, 3, false},    {"Help", 33050, 0, true},          {"E&xit KOV", 57665, 0, true}};
  ASSERT_EQ(model.applicationMenu.size(), std::size(menu));
  for (std::size_t i = 0; i < std::size(menu); ++i) {
    EXPECT_EQ(model.applicationMenu[i].text, menu[i].text);
    EXPECT_EQ(model.applicationMenu[i].commandId, menu[i].id);
    EXPECT_EQ(model.applicationMenu[i].items.size(), menu[i].items) << menu[i].text;
    EXPECT_EQ(model.applicationMenu[i].bottomRow, menu[i].bottom) << menu[i].text;
  }
  // The text after the tab is the shortcut shown beside the entry, so it belongs to the compared
  // string.
  EXPECT_EQ(model.applicationMenu[4].items[2].text, "E&xternal Reference\tAlt+X");
  EXPECT_EQ(model.applicationMenu[4].items[2].commandId, 33054);

  ASSERT_EQ(model.tabElements.size(), 2u);
  EXPECT_EQ(model.tabElements[0]->GetText(), "Style");
  const auto& looks = model.tabElements[0]->GetSubItems();
  ASSERT_EQ(looks.size(), 5u);
  // The looks have consecutive command ids in list order: the entry at index 4 has 61220 + 4 =
  // 61224. Reordering the list without its ids would fail here.
  for (std::size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(looks[i].commandId, 61220 + static_cast<int>(i));
  EXPECT_EQ(looks[4].text, "Win&dows 7");
  EXPECT_EQ(model.tabElements[1]->GetText(), "About");
  EXPECT_EQ(model.tabElements[1]->GetID(), 57664);
}

// Follows an editing context through RibbonContextForEditingContext to a ribbon context and
// through ShowContext to the visible tabs. Contexts 6, 7 and 9 share category 6, so the mapping is
// not one to one.
TEST(RibbonLayoutTest, EachEditingContextShowsExactlyItsTab) {
  CommandRegistry commands;
  CRibbonManager ribbon(&commands);
  ribbon.LoadModel(BuildRibbonLayout());
  // Editing context -> the one context category shown and activated (0: none).
  const struct { int context, category; } cases[] = {{1, 0}, {2, 7}, {3, 8}, {4, 5}, {5, 9}, {6, 6}, {7, 6}, {9, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    // Starting with the Path tab shown proves that ShowContext hides the previous context tab as
    // well as showing the new one. In the row for context 5 the tab asked for is already there,
    // and it must stay.
    ribbon.ShowContext(ID_CONTEXT_PATH);  // some other context first
    ribbon.ShowContext(RibbonContextForEditingContext(c.context));
    // Runs over all five context tabs. With category 0 in the row, no index matches and every one
    // of them must be hidden.
    for (int i = kRibbonRoomsToolsCategory; i <= kRibbonPathToolsCategory; ++i)
      EXPECT_EQ(ribbon.IsCategoryVisible(i), i == c.category) << i;
    // The standing tabs stay visible in every context. File stays hidden throughout.
    for (int i = kRibbonRoomCategory; i <= kRibbonDeviceCategory; ++i) EXPECT_TRUE(ribbon.IsCategoryVisible(i));
    EXPECT_FALSE(ribbon.IsCategoryVisible(kRibbonFileCategory));
    if (c.category != 0) {
      EXPECT_EQ(ribbon.GetActiveCategoryIndex(), c.category);
    } else {
      // When the active context tab disappears, a standing tab must take over. Which one is left
      // open; it only has to lie between Room and Device, so neither hidden File nor a hidden
      // context tab is active.
      EXPECT_GE(ribbon.GetActiveCategoryIndex(), kRibbonRoomCategory);
      EXPECT_LE(ribbon.GetActiveCategoryIndex(), kRibbonDeviceCategory);
    }
  }
  // Numbers that are no known editing context give -1. The gap at 8 and both ends of the range, 0
  // and 10, are tried along with a negative number.
  for (int other : {0, 8, 10, -1}) EXPECT_EQ(RibbonContextForEditingContext(other), -1) << other;
}

// --- Galleries ----------------------------------------------------------------------------

ColourTable Scheme(int backgroundBlack) {
  // The table is filled by the same function for both schemes and returned by value, so each
  // caller has its own copy to index.
  ColourTable table;
  SetColourScheme(table, backgroundBlack);
  return table;
}

QColor ToQColor(const Color& c) {
  // Built from three channels, the colour is opaque, as are the pixels it is compared with.
  return QColor(c.r, c.g, c.b);
}

// Layers A (red), B (blue) and C (colour 7, shown in the foreground).
void AddThreeLayers(CCategoryArray& layers) {
  // The ids equal the positions in the array, which lets the tests use one number for the layer,
  // its swatch and its gallery item. The last argument is the layer's colour number, not an index
  // into the colour table.
  layers.Add(std::make_unique<CCategory>(0, "A", 1));
  layers.Add(std::make_unique<CCategory>(1, "B", 5));
  layers.Add(std::make_unique<CCategory>(2, "C", 7));
}

// Samples single pixels of the strip instead of comparing a whole picture, so the font used for
// the layer names has no influence.
TEST(RibbonGalleriesTest, TheSwatchStripHasACellOfTheLayersColourPerLayer) {
  CCategoryArray layers;
  AddThreeLayers(layers);
  // Both schemes are drawn because the foreground colour of layer C depends on the background.
  for (int background : {1, 0}) {
    SCOPED_TRACE(background);
    const ColourTable colours = Scheme(background);
    const QImage strip = DrawLayerSwatches(layers, colours);
    // One cell is 100 by 30 pixels and the cells lie side by side: three layers give 3 * 100 = 300
    // by 30.
    ASSERT_EQ(strip.size(), QSize(300, 30));
    // The colour table entries for layer colours 1, 5 and 7, in the order of the layers. Entry 0
    // is the foreground.
    const int entries[] = {4, 9, 0};
    for (int i = 0; i < 3; ++i) {
      const QColor fill = ToQColor(colours[static_cast<std::size_t>(entries[i])]);
      // Below and right of the name.
      EXPECT_EQ(strip.pixelColor(100 * i + 90, 25), fill) << i;
      EXPECT_EQ(strip.pixelColor(100 * i + 50, 27), fill) << i;
      // One pixel in from the corner is already fill, so the outline is a single pixel wide. For
      // layer 2 this is the point (201, 1).
      EXPECT_EQ(strip.pixelColor(100 * i + 1, 1), fill) << i;
      // Each cell's outline on its left and top.
      EXPECT_EQ(strip.pixelColor(100 * i, 15), QColor(0, 0, 0)) << i;
      EXPECT_EQ(strip.pixelColor(100 * i + 50, 0), QColor(0, 0, 0)) << i;
    }
  }
  // With no layers the result is a null image, which callers can test for, and not a strip of
  // width 0.
  EXPECT_TRUE(DrawLayerSwatches(CCategoryArray{}, Scheme(1)).isNull());
}

// A loaded ribbon, the colours and pens of one scheme, and an empty document. Each test adds its
// own layers and symbols, then builds galleries into the ribbon.
class RibbonGalleriesFixture : public ::testing::Test {
 protected:
  // The ribbon takes the address of the registry, so the registry must stay declared above it. The
  // layout is loaded before any test asks for a panel, and the pens are made last because they are
  // derived from the colours.
  RibbonGalleriesFixture() : ribbon(&commands) {
    ribbon.LoadModel(BuildRibbonLayout());
    colours = Scheme(1);
    CreateSchemePens(pens, colours);
  }

  // Stores the layer twice, by name and by id, and the two must agree: groups are formed by the
  // name, pens are chosen by the id. The size of 1 by 1 gives the thumbnail a real diagonal to
  // scale by. The document owns the symbol; the returned pointer is valid until the symbol is
  // deleted there.
  CSymbol* AddSymbol(const char* name, const char* layer, int layerId, bool quick) {
    auto symbol = std::make_unique<CSymbol>();
    symbol->m_strName = name;
    symbol->m_strLayerName = layer;
    symbol->m_nLayerId = layerId;
    symbol->m_bQuick = quick ? 1 : 0;
    symbol->m_dNativeWidth = 1.0;
    symbol->m_dNativeLength = 1.0;
    return doc.m_symbols.Add(std::move(symbol));
  }

  TempFolder folder;
  CommandRegistry commands;
  CRibbonManager ribbon;
  ColourTable colours;
  PenTable pens;
  CKOVDoc doc;
};

TEST_F(RibbonGalleriesFixture, LayerGalleriesShowTheSwatchesAndSelectTheLayersOwnItem) {
  // Without layers the galleries stay as they are.
  EXPECT_FALSE(ReplaceLayersGallery(ribbon, doc.m_layers, colours, kRibbonViewCategory, kRibbonViewLayersPanel));
  EXPECT_EQ(ribbon.GetElement(kRibbonViewCategory, kRibbonViewLayersPanel, 0), nullptr);

  AddThreeLayers(doc.m_layers);
  // The second pass builds over an existing gallery. If it appended instead of replacing, the
  // panel count checked below would be 2.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(ReplaceLayersGallery(ribbon, doc.m_layers, colours, kRibbonViewCategory, kRibbonViewLayersPanel));
    ASSERT_TRUE(
        ReplaceLayersGallery(ribbon, doc.m_layers, colours, kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel));
  }
  // The View tab and the Rooms context tab each hold their own gallery of the same layers, so both
  // go through the same checks.
  for (auto [category, panel] : {std::pair{kRibbonViewCategory, kRibbonViewLayersPanel},
                                 std::pair{kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel}}) {
    SCOPED_TRACE(category);
    ASSERT_EQ(ribbon.GetPanel(category, panel)->GetCount(), 1);
    auto* gallery = dynamic_cast<CRibbonGalleryBtn*>(ribbon.GetElement(category, panel, 0));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetID(), kLayersGalleryCommand);
    EXPECT_EQ(gallery->GetText(), "Layers");
    EXPECT_EQ(gallery->GetIconsPerRow(), 1);
    EXPECT_EQ(gallery->GetItemSize(), QSize(100, 30));
    ASSERT_EQ(gallery->GetGroups().size(), 1u);
    EXPECT_EQ(gallery->GetGroups()[0].name, "Layers");
    ASSERT_EQ(gallery->GetCount(), 3);
    // Item images are cut from the swatch strip. Pixel 90 of item 1 is pixel 190 of the strip,
    // inside layer B's cell, so it must have entry 9, the blue.
    EXPECT_EQ(gallery->GetItemImage(1).pixelColor(90, 25), ToQColor(colours[9]));
  }

  // Item i is layer i, in both galleries.
  for (int layer : {2, 0, 1}) {
    SelectLayerInGalleries(ribbon, layer);
    EXPECT_EQ(ribbon.GetGallerySelection(kRibbonViewCategory, kRibbonViewLayersPanel), layer);
    EXPECT_EQ(ribbon.GetGallerySelection(kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel), layer);
  }

  // Without layers again, the last gallery stays.
  const CRibbonBaseElement* before = ribbon.GetElement(kRibbonViewCategory, kRibbonViewLayersPanel, 0);
  CCategoryArray none;
  EXPECT_FALSE(ReplaceLayersGallery(ribbon, none, colours, kRibbonViewCategory, kRibbonViewLayersPanel));
  // The lower-level builder must leave the panel alone for an empty list too, even when it is
  // called directly with its own id and title.
  BuildLayersGallery(ribbon, none, colours, kRibbonViewCategory, kRibbonViewLayersPanel, 1035, "Layers");
  EXPECT_EQ(ribbon.GetElement(kRibbonViewCategory, kRibbonViewLayersPanel, 0), before);
  EXPECT_EQ(ribbon.GetPanel(kRibbonViewCategory, kRibbonViewLayersPanel)->GetCount(), 1);
}

// The library order is A1, Q1, A2, Q2, A3. The list starts with the quick symbols Q1 and Q2, then
// goes through the layers in turn: A1, A2, A3 for A, and Q1, Q2 once more for B. A quick symbol
// thus appears twice, and 5 symbols fill 7 items.
TEST_F(RibbonGalleriesFixture, SymbolGalleryGroupsTheQuickSymbolsThenEachLayer) {
  doc.m_layers.Add(std::make_unique<CCategory>(0, "A", 1));
  doc.m_layers.Add(std::make_unique<CCategory>(1, "B", 3));
  CSymbol* a1 = AddSymbol("A1", "A", 0, false);
  CSymbol* q1 = AddSymbol("Q1", "B", 1, true);
  CSymbol* a2 = AddSymbol("A2", "A", 0, false);
  CSymbol* q2 = AddSymbol("Q2", "B", 1, true);
  CSymbol* a3 = AddSymbol("A3", "A", 0, false);

  // The list runs parallel to the gallery: the symbol of item i is symbols[i]. It must be kept
  // along with the ribbon, since the gallery itself only knows item numbers.
  SymbolGalleryList list;
  ReplaceSymbolGallery(ribbon, doc, list, pens);
  EXPECT_EQ(list.quickCount, 2);
  EXPECT_EQ(list.symbols, (std::vector<CSymbol*>{q1, q2, a1, a2, a3, q1, q2}));

  auto* gallery =
      dynamic_cast<CRibbonGalleryBtn*>(ribbon.GetElement(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel, 0));
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->GetID(), kSymbolGalleryCommand);
  EXPECT_EQ(gallery->GetText(), "Symbol");
  EXPECT_EQ(gallery->GetIconsPerRow(), 4);
  EXPECT_EQ(gallery->GetItemSize(), QSize(64, 48));
  EXPECT_EQ(gallery->GetCount(), 7);
  // The group sizes add up to the item count, 2 + 3 + 2 = 7. "Recent" is the heading of the
  // leading quick symbols.
  const std::vector<std::pair<QString, int>> groups = {{"Recent", 2}, {"A", 3}, {"B", 2}};
  ASSERT_EQ(gallery->GetGroups().size(), groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(gallery->GetGroups()[g].name, groups[g].first);
    EXPECT_EQ(gallery->GetGroups()[g].count, groups[g].second);
  }
  // A thumbnail: white inside its black outline.
  EXPECT_EQ(gallery->GetItemImage(0).pixelColor(0, 20), QColor(0, 0, 0));
  EXPECT_EQ(gallery->GetItemImage(0).pixelColor(5, 5), QColor(255, 255, 255));

  // The selected item's symbol, while it is in the library.
  EXPECT_EQ(GetSelectedSymbol(ribbon, list, doc), nullptr);
  // Item 4 is counted across the groups: 2 under "Recent", then A1 and A2, so it is A3.
  ribbon.SelectGalleryItem(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel, 4);
  EXPECT_EQ(GetSelectedSymbol(ribbon, list, doc), a3);
  // The list still holds the pointer of the deleted symbol. GetSelectedSymbol has to look for it
  // in the library before returning it, otherwise callers would get a dangling pointer.
  doc.m_symbols.Delete(a3);
  EXPECT_EQ(GetSelectedSymbol(ribbon, list, doc), nullptr);

  // Rebuilt, the gallery replaces the old one.
  ReplaceSymbolGallery(ribbon, doc, list, pens);
  EXPECT_EQ(ribbon.GetPanel(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel)->GetCount(), 1);
  // The list is refilled, not extended: 2 quick symbols, A1 and A2, then Q1 and Q2 under B make 6.
  EXPECT_EQ(list.symbols.size(), 6u);
}

TEST(RibbonGalleriesGroupingTest, QuickSymbolsStayFirstAndRunsOfALayerFormGroups) {
  // Grouping uses only the layer names and the quick count, so bare symbols outside a document are
  // enough. The lists hold plain pointers to them and own nothing.
  CSymbol q1, q2, a1, b1, c1;
  q1.m_strLayerName = "B";
  q2.m_strLayerName = "A";
  a1.m_strLayerName = "A";
  b1.m_strLayerName = "B";
  c1.m_strLayerName = "C";
  // Each list is the symbols in gallery order followed by the number of quick ones at the front.
  // The expected groups give a heading and a size.
  const struct {
    const char* name;
    SymbolGalleryList list;
    std::vector<std::pair<std::string, std::size_t>> groups;
  } cases[] = {
      {"nothing", {{}, 0}, {}},
      {"no quick symbols", {{&a1, &b1, &c1}, 0}, {{"A", 1}, {"B", 1}, {"C", 1}}},
      {"quick symbols of two layers stay together", {{&q1, &q2, &a1, &b1}, 2}, {{"Recent", 2}, {"A", 1}, {"B", 1}}},
      // The run after the quick symbols is on the first quick symbol's layer: one group.
      {"run goes on", {{&q1, &b1, &c1}, 1}, {{"B", 2}, {"C", 1}}},
      {"only quick symbols", {{&q1, &q2}, 2}, {{"B", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new group starts where the layer name changes, except among the leading quick symbols.
    // These become "Recent" once a different layer follows. If the next symbol has the first quick
    // one's layer, or none follows, the group keeps that layer's name: Q1 on B and Q2 on A alone
    // give one group "B" of 2.
    const std::vector<SymbolGalleryGroup> groups = GroupSymbolGallery(c.list);
    ASSERT_EQ(groups.size(), c.groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(groups[g].name, c.groups[g].first);
      EXPECT_EQ(groups[g].symbols.size(), c.groups[g].second);
    }
  }
}

// Checks the drawing calls themselves, so positions and pens can be compared exactly without
// rasterising.
TEST(RibbonGalleriesThumbnailTest, ThumbnailsAreScaledByTheDiagonalAndASizelessSymbolByOne) {
  CCategoryArray layers;
  layers.Add(std::make_unique<CCategory>(0, "A", 1));  // red, pen 0
  layers.Add(std::make_unique<CCategory>(1, "B", 5));  // blue, pen 3
  ColourTable colours;
  SetColourScheme(colours, 1);
  PenTable pens;
  CreateSchemePens(pens, colours);

  CSymbol sizeless;  // on a layer id that no layer has: the first layer's pen
  sizeless.m_nLayerId = 9;
  sizeless.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(2, 0)));
  // The scales leave a margin in the 64 by 48 cell: 60 / 5 = 12 across and 44 / 5 = 8.8 down.
  CSymbol box;  // 4 long, 3 wide: diagonal 5, scales 12 and 8.8
  box.m_nLayerId = 1;
  box.m_dNativeLength = 4.0;
  box.m_dNativeWidth = 3.0;
  box.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(4, 0)));

  // Records each call as a line of text in the order made, which turns drawing into a comparison
  // of strings.
  RecordingDrawingContext dc;
  DrawSymbolThumbnails(dc, {&sizeless, &box}, layers, pens);
  // Cells are 64 apart but each rectangle is 66 by 50, so neighbours overlap by 2 and no gap shows
  // between the outlines.
  EXPECT_EQ(dc.CallsStartingWith("Rectangle"),
            (std::vector<std::string>{"Rectangle 0 0 66 50", "Rectangle 64 0 130 50"}));
  // Only pen changes and line ends are kept, in their order, to show which pen drew which line.
  std::vector<std::string> strokes;
  for (const std::string& call : dc.calls)
    if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0 || call.rfind("SelectPen", 0) == 0)
      strokes.push_back(call);
  // The sizeless symbol is drawn at scale 1 from the cell's centre (33, 25): 2 units reach x 35.
  // The box is centred on (97, 25): x runs from 97 - 2 * 12 = 73 to 121, and its lower edge is at
  // 25 + 1.5 * 8.8 = 38.2, drawn at 38, as y points up in the symbol. Black is selected before
  // each outline and again at the end.
  EXPECT_EQ(strokes, (std::vector<std::string>{"SelectPen 0 1 rgb(0,0,0)", "SelectPen 0 1 rgb(255,0,0)", "MoveTo 33 25",
                                               "LineTo 35 25", "SelectPen 0 1 rgb(0,0,0)", "SelectPen 0 1 rgb(0,0,255)",
                                               "MoveTo 73 38", "LineTo 121 38", "SelectPen 0 1 rgb(0,0,0)"}));
}

// The layer names look like relative paths with both kinds of separator. Code that saved a gallery
// picture under its layer's name would leave traces on disk; the pictures have to stay in memory.
TEST_F(RibbonGalleriesFixture, GalleriesWriteNoFiles) {
  doc.m_layers.Add(std::make_unique<CCategory>(0, "..\\..\\Layers", 1));
  doc.m_layers.Add(std::make_unique<CCategory>(1, "../../x/y", 2));
  AddSymbol("S", "..\\..\\Layers", 0, true);
  AddSymbol("T", "../../x/y", 1, false);
  SymbolGalleryList list;
  ReplaceSymbolGallery(ribbon, doc, list, pens);
  ReplaceLayersGallery(ribbon, doc.m_layers, colours, kRibbonViewCategory, kRibbonViewLayersPanel);
  // Both galleries must really have been built, otherwise an empty folder would prove nothing.
  ASSERT_NE(ribbon.GetElement(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel, 0), nullptr);
  ASSERT_NE(ribbon.GetElement(kRibbonViewCategory, kRibbonViewLayersPanel, 0), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Root()));
}

}  // namespace
