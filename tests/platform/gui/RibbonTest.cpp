// The ribbon widget over a small layout: addressing elements, galleries and their selection,
// run-time buttons, context tabs, and the widgets running commands through the registry.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include "platform/gui/CommandRegistry.h"
#include "platform/gui/Ribbon.h"

namespace {

// Context numbers are non-zero because ShowContext(0) means no context, and a category outside any
// context has contextId 0.
constexpr int kAlphaContext = 500;
constexpr int kBetaContext = 600;

// File (0); Home (1): panel "Edit" with a button, a split button, a check box and a menu,
// panel "Gallery" (empty); Second (2); context 500: Alpha (3); context 600: Beta (4), Gamma (5).
RibbonModel SmallLayout() {
  // The references home and edit are each finished with before their parent gets another child, so
  // the layout does not depend on whether adding a child moves the earlier ones.
  RibbonModel model;
  model.AddCategory("File");
  RibbonCategory& home = model.AddCategory("Home");
  RibbonPanel& edit = home.AddPanel("Edit");
  edit.AddButton("Run", 100);
  // The split button has a command of its own (101) besides those of its two items (102 and 103).
  edit.AddSplitButton("Split", 101, {{"One", 102, {}, false}, {"Two", 103, {}, false}});
  edit.AddCheckBox("Check", 104);
  edit.AddMenu("More", {{"Three", 105, {}, false}});
  home.AddPanel("Gallery");
  model.AddCategory("Second").AddPanel("P").AddButton("Other", 106);
  model.AddCategory("Alpha", kAlphaContext, "Alpha context").AddPanel("A");
  // Beta and Gamma share one context, so showing it must bring up two tabs, of which only the
  // first becomes active.
  model.AddCategory("Beta", kBetaContext, "Beta context").AddPanel("B");
  model.AddCategory("Gamma", kBetaContext, "Beta context").AddPanel("C");
  return model;
}

// Paints one solid block per colour, side by side, in the form a gallery group takes its images.
// Red, green and blue at 20 by 10 give a strip of 60 by 10, with green at x 20 to 39.
QImage Strip(const std::vector<QColor>& colours, QSize item) {
  QImage strip(item.width() * static_cast<int>(colours.size()), item.height(), QImage::Format_RGB32);
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (int y = 0; y < item.height(); ++y)
      for (int x = 0; x < item.width(); ++x)
        strip.setPixel(static_cast<int>(i) * item.width() + x, y, colours[i].rgb());
  return strip;
}

// Sends a left press and release straight to the widget, so its handlers have run by the time this
// returns. Both events use the same pointer: the widget must outlive whatever its press handler
// does. The release reports no buttons held, as Qt does once the only pressed button is up.
void Click(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global = widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// Renders the widget into an image rather than reading the screen. The position is in widget
// coordinates and is used as an image pixel unchanged, which holds at a device pixel ratio of 1.
QColor PixelAt(QWidget* widget, QPoint at) {
  return widget->grab().toImage().pixelColor(at);
}

// Each test gets a fresh registry and a ribbon loaded with SmallLayout, with category 1 active.
// Signals about category changes are collected in changes, so a test can compare the whole
// sequence and not just the final state.
class RibbonTest : public ::testing::Test {
 protected:
  // The signal is connected after LoadModel, so changes holds only what the test itself causes and
  // starts out empty.
  RibbonTest() : ribbon(&commands) {
    ribbon.LoadModel(SmallLayout());
    ribbon.resize(900, 200);
    QObject::connect(&ribbon, &CRibbonManager::categoryChanged, [this](int index) { changes.push_back(index); });
  }

  // Lists the visible categories by model index in ascending order. These are not tab positions:
  // with categories 1 and 2 shown, tab 0 stands for category 1.
  std::vector<int> ShownCategories() const {
    std::vector<int> shown;
    for (int i = 0; i < ribbon.Model().GetCount(); ++i)
      if (ribbon.IsCategoryVisible(i)) shown.push_back(i);
    return shown;
  }

  // A gallery of two groups ("G1": red, green, blue; "G2": yellow), two items per row, at
  // category 1, panel 1.
  CRibbonGalleryBtn* AddGallery(int command) {
    // The 2 is the number of items per row. Item numbers run on across the groups: red 0, green 1,
    // blue 2, yellow 3.
    auto gallery = std::make_unique<CRibbonGalleryBtn>(command, "Colours", 2);
    gallery->AddGroup("G1", Strip({Qt::red, Qt::green, Qt::blue}, QSize(20, 10)), QSize(20, 10));
    gallery->AddGroup("G2", Strip({Qt::yellow}, QSize(20, 10)), QSize(20, 10));
    // The ribbon takes over the gallery here. The returned pointer is only borrowed and must not
    // be used once the element has been removed.
    return static_cast<CRibbonGalleryBtn*>(ribbon.AddElement(1, 1, std::move(gallery)));
  }

  // Declared before the ribbon, which keeps a pointer to it: members are destroyed in reverse
  // order, so the ribbon goes first.
  CommandRegistry commands;
  CRibbonManager ribbon;
  std::vector<int> changes;
};

TEST_F(RibbonTest, ElementTextIsEmptyForAnyMissingIndex) {
  EXPECT_EQ(ribbon.GetElementText(1, 0, 1), "Split");
  // Covers both sides of each range: category 6 is one past the last of six, panel 2 one past
  // Home's two, element 4 one past the four in "Edit". The last two entries are a panel without
  // elements and a category without panels.
  const struct {
    int category, panel, element;
  } missing[] = {{-1, 0, 0}, {6, 0, 0}, {99, 0, 0}, {1, -1, 0}, {1, 2, 0}, {1, 0, -1}, {1, 0, 4}, {1, 1, 0}, {0, 0, 0}};
  for (const auto& m : missing)
    EXPECT_EQ(ribbon.GetElementText(m.category, m.panel, m.element), "")
        << m.category << "," << m.panel << "," << m.element;
}

TEST_F(RibbonTest, GallerySelectionIsMinusOneWithoutAGallery) {
  EXPECT_EQ(ribbon.GetGallerySelection(1, 0), -1);  // element 0 is a button
  EXPECT_EQ(ribbon.GetGallerySelection(1, 1), -1);  // empty panel
  EXPECT_EQ(ribbon.GetGallerySelection(9, 0), -1);
  ribbon.SelectGalleryItem(1, 0, 1);  // not a gallery: nothing happens
  // Fills the panel that was empty above, so -1 now stands for a gallery with nothing selected
  // rather than for a missing gallery.
  AddGallery(0);
  EXPECT_EQ(ribbon.GetGallerySelection(1, 1), -1);  // a gallery without a selection
}

TEST_F(RibbonTest, SelectGalleryItemSelectsExactlyThatItem) {
  AddGallery(0);
  // Each step starts from the selection the previous one left.
  const struct { int index, selected; } steps[] = {{-1, 0}, {2, 2}, {1, 1}, {3, 3}, {4, 3}, {-7, 0}, {0, 0}};
  // A negative index selects the first item, so -1 and -7 both end at 0. Index 4 is one past the
  // last of the four items and leaves 3 selected.
  for (const auto& step : steps) {
    ribbon.SelectGalleryItem(1, 1, step.index);
    EXPECT_EQ(ribbon.GetGallerySelection(1, 1), step.selected) << "index " << step.index;
  }
  // Selecting an item is not a change of category, so no signal may have been sent.
  EXPECT_TRUE(changes.empty());
}

TEST_F(RibbonTest, RunTimeButtonsAreInsertedRemovedAndShownByTheirDrawFlag) {
  // A missing category and panel are named after the button.
  ribbon.AddButton(42, 3, 0, 900, "Extra", 5);
  // Index 42 is far past the end, so the new category is simply appended to the six and gets index
  // 6. In the same way its panel, asked for at 3, becomes panel 0.
  ASSERT_EQ(ribbon.Model().GetCount(), 7);
  EXPECT_EQ(ribbon.Model().categories[6].name, "Extra");
  EXPECT_EQ(ribbon.Model().categories[6].contextId, 0);
  EXPECT_EQ(ribbon.Model().categories[6].panels.at(0).name, "Extra");
  EXPECT_EQ(ribbon.GetElementText(6, 0, 0), "Extra");
  EXPECT_TRUE(ribbon.IsCategoryVisible(6));

  // A missing panel of an existing category, likewise.
  ribbon.AddButton(2, 7, 0, 901, "Panel Named", -1);
  // "Second" had only panel 0, so the panel asked for at 7 lands at 1.
  EXPECT_EQ(ribbon.Model().categories[2].panels.at(1).name, "Panel Named");

  // Inserted at the element index; past the end it goes last.
  ribbon.AddButton(1, 0, 1, 902, "Inserted", -1);
  ribbon.AddButton(1, 0, 99, 903, "Last", -1);
  // The panel now reads Run, Inserted, Split, Check, More, Last. Hidden run-time buttons count in
  // the indices, since texts are looked up in the model and not among the widgets.
  EXPECT_EQ(ribbon.GetElementText(1, 0, 0), "Run");
  EXPECT_EQ(ribbon.GetElementText(1, 0, 1), "Inserted");
  EXPECT_EQ(ribbon.GetElementText(1, 0, 2), "Split");
  EXPECT_EQ(ribbon.GetElementText(1, 0, 5), "Last");

  // Hidden until its draw flag is set.
  EXPECT_EQ(ribbon.GetElementWidget(1, 0, 1), nullptr);
  // The last argument is the flag: 1 gives the button a widget, 0 takes it away again. The widget
  // is fetched anew after each change rather than kept.
  ribbon.SetElementDrawFlag(1, 0, 1, 1);
  QWidget* shown = ribbon.GetElementWidget(1, 0, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(qobject_cast<QToolButton*>(shown)->text(), "Inserted");
  ribbon.SetElementDrawFlag(1, 0, 1, 0);
  EXPECT_EQ(ribbon.GetElementWidget(1, 0, 1), nullptr);
  // Only run-time buttons carry the flag.
  ribbon.SetElementDrawFlag(1, 0, 0, 0);
  // Element 0 came with the layout, so clearing its flag leaves its widget in place.
  EXPECT_NE(ribbon.GetElementWidget(1, 0, 0), nullptr);

  // Run goes first, which moves every later element down by one. Last is then at index 4, and
  // removing it leaves Inserted, Split, Check and More.
  ribbon.RemoveFirstElement(1, 0);
  EXPECT_EQ(ribbon.GetElementText(1, 0, 0), "Inserted");
  ribbon.RemoveElement(1, 0, 4);
  EXPECT_EQ(ribbon.GetElementText(1, 0, 3), "More");
  EXPECT_EQ(ribbon.GetElementText(1, 0, 4), "");
  // Missing places change nothing.
  ribbon.RemoveElement(1, 0, 17);
  ribbon.RemoveFirstElement(1, 1);
  ribbon.RemoveFirstElement(30, 0);
  // Four elements are still there, so neither index 17 nor the calls on an empty panel and a
  // missing category removed anything here.
  EXPECT_EQ(ribbon.Model().categories[1].panels[0].GetCount(), 4);
}

TEST_F(RibbonTest, AContextShowsExactlyItsCategoriesAndActivatesTheFirst) {
  // Category 0 is the application's own and is neither shown nor active, so the ribbon starts on
  // category 1.
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 1);
  EXPECT_EQ(ShownCategories(), (std::vector<int>{1, 2}));
  // Moves off the starting category, so that the return to 2 further down proves the ribbon
  // remembered it and did not just fall back to 1.
  ASSERT_TRUE(ribbon.SetActiveCategory(2));

  ribbon.ShowContext(kBetaContext);
  EXPECT_EQ(ShownCategories(), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 4);
  EXPECT_EQ(ribbon.GetTabBar()->count(), 4);

  // Goes from one context straight to another: Beta's categories must disappear, and category 4
  // must not replace 2 as the main category to come back to.
  ribbon.ShowContext(kAlphaContext);
  EXPECT_EQ(ShownCategories(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 3);

  // No context: the main category used last comes back.
  ribbon.ShowContext(0);
  EXPECT_EQ(ShownCategories(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 2);
  EXPECT_EQ(ribbon.GetTabBar()->count(), 2);
  // One entry per switch: the explicit activation of 2, then Beta, Alpha and the return to 2.
  EXPECT_EQ(changes, (std::vector<int>{2, 4, 3, 2}));

  // Hidden and missing categories and the application's cannot be activated.
  for (int index : {0, 3, 4, 6, -1}) EXPECT_FALSE(ribbon.SetActiveCategory(index)) << index;
  // The refused calls, among them index 6 just past the end, leave the active category as it was.
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 2);
}

TEST_F(RibbonTest, ClickingATabShowsItsPanels) {
  // Needed for the isVisible check below, as a child widget is not visible until its window is
  // shown.
  ribbon.show();
  // Only the active category has widgets, so the element in category 2 exists in the model but has
  // none yet.
  EXPECT_NE(ribbon.GetElementWidget(1, 0, 0), nullptr);
  EXPECT_EQ(ribbon.GetElementWidget(2, 0, 0), nullptr);
  QTabBar* tabs = ribbon.GetTabBar();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Second");

  // Tab 1 is category 2, because category 0 has no tab.
  Click(tabs, tabs->tabRect(1).center());
  EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  QWidget* other = ribbon.GetElementWidget(2, 0, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isVisible());
  EXPECT_EQ(qobject_cast<QToolButton*>(other)->text(), "Other");
  // The switch also takes away the widgets of the category left behind, so pointers to them must
  // not be kept across it.
  EXPECT_EQ(ribbon.GetElementWidget(1, 0, 0), nullptr);
}

TEST_F(RibbonTest, AButtonRunsItsCommandThroughTheRegistryAndFollowsItsRule) {
  int runs = 0;
  bool allowed = true;
  // The second function is the rule: it fills in the command's state each time it is asked. It
  // captures allowed by reference, so the test can change the answer later.
  commands.Define(
      100, "Run command", [&] { ++runs; }, [&](CommandState& state) { state.enabled = allowed; });
  commands.Refresh();
  auto* button = qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Run");  // the element's text, not the command's
  button->click();
  EXPECT_EQ(runs, 1);

  allowed = false;
  // Carries the rule's new answer to the widget, which is the same button as before and need not
  // be fetched again.
  commands.Refresh();
  EXPECT_FALSE(button->isEnabled());
  // Qt ignores click() on a disabled button, so the count stays at 1.
  button->click();
  EXPECT_EQ(runs, 1);

  // A command nobody defined runs nothing.
  auto* split = qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 1));
  ASSERT_NE(split, nullptr);
  // Command 101 has no definition in this test, so the split button ends up disabled.
  commands.Refresh();
  EXPECT_FALSE(split->isEnabled());
}

TEST_F(RibbonTest, ASplitButtonDropsDownItsItemsAndEachRunsItsCommand) {
  std::vector<int> ran;
  // The number is captured by copy because the loop variable is gone by the time a command runs,
  // while ran is shared by reference.
  for (int id : {101, 102, 103}) commands.Define(id, QString::number(id), [&ran, id] { ran.push_back(id); });
  commands.Refresh();
  auto* split = qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 1));
  ASSERT_NE(split, nullptr);
  // In this mode only the arrow opens the menu, and the main part of the button still runs command
  // 101.
  EXPECT_EQ(split->popupMode(), QToolButton::MenuButtonPopup);
  ASSERT_NE(split->menu(), nullptr);
  const QList<QAction*> items = split->menu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "One");
  EXPECT_EQ(items[1]->text(), "Two");
  items[1]->trigger();
  split->click();
  // The item ran first and then the button itself, and neither set off the other's command.
  EXPECT_EQ(ran, (std::vector<int>{103, 101}));

  // A menu drops down on any click; an item without a defined command is disabled.
  auto* menu = qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 3));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->popupMode(), QToolButton::InstantPopup);
  ASSERT_EQ(menu->menu()->actions().size(), 1);
  // Command 105 is never defined here, which is what disables the menu's only item.
  commands.Refresh();
  EXPECT_FALSE(menu->menu()->actions()[0]->isEnabled());
}

TEST_F(RibbonTest, ACheckBoxShowsItsCommandsStateAndRunsIt) {
  bool on = false;
  commands.Define(
      104, "Check", [&] { on = !on; },
      [&](CommandState& state) {
        state.checkable = true;
        state.checked = on;
      });
  commands.Refresh();
  auto* box = qobject_cast<QCheckBox*>(ribbon.GetElementWidget(1, 0, 2));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  box->click();
  EXPECT_TRUE(on);
  // The click toggles the box and the command toggles on, so the two must agree afterwards.
  EXPECT_TRUE(box->isChecked());
  // The state changes elsewhere: the box follows.
  on = false;
  // Refresh has to set the box without running the command, which would turn on back to true.
  commands.Refresh();
  EXPECT_FALSE(box->isChecked());
}

TEST_F(RibbonTest, AGalleryShowsARowOfItsImagesAndRunsItsCommandOnAClick) {
  int runs = 0;
  commands.Define(700, "Gallery", [&] { ++runs; });
  commands.Refresh();
  CRibbonGalleryBtn* gallery = AddGallery(700);
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->GetCount(), 4);
  // For two items of 20 by 10 in a row this comes to 84 by 28.
  EXPECT_EQ(gallery->GetRegularSize(16), QSize((20 + 8) * 2 + 16 + 12, 10 + 18));
  ribbon.show();
  QWidget* row = ribbon.GetElementWidget(1, 1, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->size(), gallery->GetRegularSize(16));
  EXPECT_EQ(PixelAt(row, RibbonGalleryRowItemRect(*gallery, 0).center()), QColor(Qt::red));
  EXPECT_EQ(PixelAt(row, RibbonGalleryRowItemRect(*gallery, 1).center()), QColor(Qt::green));

  // The rectangle belongs to a place on the visible row, not to an item number. The two agree here
  // only because the first row is showing.
  Click(row, RibbonGalleryRowItemRect(*gallery, 1).center());
  EXPECT_EQ(ribbon.GetGallerySelection(1, 1), 1);
  EXPECT_EQ(runs, 1);

  // Selecting an item of another row brings that row in.
  ribbon.SelectGalleryItem(1, 1, 3);
  // With two items to a row, item 3 sits in the second row together with item 2. The places now
  // show blue and yellow, so a row may run across the border between two groups.
  EXPECT_EQ(PixelAt(row, RibbonGalleryRowItemRect(*gallery, 0).center()), QColor(Qt::blue));
  EXPECT_EQ(PixelAt(row, RibbonGalleryRowItemRect(*gallery, 1).center()), QColor(Qt::yellow));
  // Selecting from code does not run the command; only the click above did.
  EXPECT_EQ(runs, 1);
}

TEST_F(RibbonTest, AGalleryDropsDownItsGroupsAndAClickThereChoosesTheItem) {
  int runs = 0;
  commands.Define(700, "Gallery", [&] { ++runs; });
  commands.Refresh();
  CRibbonGalleryBtn* gallery = AddGallery(700);
  ASSERT_EQ(gallery->GetGroups().size(), 2u);
  EXPECT_EQ(gallery->GetGroups()[0].name, "G1");
  EXPECT_EQ(gallery->GetGroups()[0].count, 3);
  // G2 starts after the three items of G1, as firstItem counts over the whole gallery.
  EXPECT_EQ(gallery->GetGroups()[1].firstItem, 3);

  // Group headers above rows of two items: G1 takes two rows, G2 one.
  const RibbonGalleryDropDownLayout layout = LayOutGalleryDropDown(*gallery, 16);
  ASSERT_EQ(layout.headers.size(), 2u);
  ASSERT_EQ(layout.items.size(), 4u);
  // Items 0 and 1 share a row, item 2 wraps to the left edge of the next, and item 3 starts below
  // the second header although item 2's row still has room.
  EXPECT_EQ(layout.items[0].top(), layout.items[1].top());
  EXPECT_GT(layout.items[2].top(), layout.items[0].bottom());
  EXPECT_EQ(layout.items[2].left(), layout.items[0].left());
  EXPECT_GT(layout.headers[1].top(), layout.items[2].bottom());
  EXPECT_GT(layout.items[3].top(), layout.headers[1].bottom());

  ribbon.show();
  QWidget* popup = ribbon.ShowGalleryDropDown(gallery);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  auto* items = popup->findChild<QWidget*>("ribbonGalleryDropDown");
  ASSERT_NE(items, nullptr);
  // The layout is computed again with a height taken from the popup's own font, so that the
  // rectangles match what it has drawn. The 16 used above need not match it.
  const RibbonGalleryDropDownLayout shown = LayOutGalleryDropDown(*gallery, items->fontMetrics().height() + 4);
  for (int i = 0; i < 4; ++i) {
    const QColor expected = std::vector<QColor>{Qt::red, Qt::green, Qt::blue, Qt::yellow}[static_cast<std::size_t>(i)];
    EXPECT_EQ(PixelAt(items, shown.items[static_cast<std::size_t>(i)].center()), expected) << i;
  }
  // The click may hide the popup or delete it. QPointer turns null on deletion, so the last check
  // holds in both cases without touching a dead widget.
  QPointer<QWidget> watch = popup;
  Click(items, shown.items[3].center());
  EXPECT_EQ(ribbon.GetGallerySelection(1, 1), 3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(!watch || !watch->isVisible());
}

// Commands often rebuild the ribbon (a new gallery, a button taken away) from the very widget
// that ran them.
TEST_F(RibbonTest, ACommandMayRebuildTheRibbonFromTheWidgetThatRanIt) {
  // Removes the very button whose click is still being handled, so the ribbon must keep that
  // widget alive until the click has returned.
  commands.Define(100, "Run", [&] { ribbon.RemoveFirstElement(1, 0); });
  // By the time this runs, Run is gone and Split is element 0, so the menu item removes the button
  // that owns its menu.
  commands.Define(102, "One", [&] { ribbon.RemoveElement(1, 0, 0); });
  int rebuilt = 0;
  // Swaps the gallery for a new one in the same place, which leaves every earlier pointer to the
  // old gallery stale.
  commands.Define(700, "Gallery", [&] {
    ++rebuilt;
    ribbon.RemoveFirstElement(1, 1);
    AddGallery(700);
  });
  commands.Refresh();
  ribbon.show();

  qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 0))->click();
  EXPECT_EQ(ribbon.GetElementText(1, 0, 0), "Split");
  qobject_cast<QToolButton*>(ribbon.GetElementWidget(1, 0, 0))->menu()->actions()[0]->trigger();
  EXPECT_EQ(ribbon.GetElementText(1, 0, 0), "Check");

  CRibbonGalleryBtn* gallery = AddGallery(700);
  Click(ribbon.GetElementWidget(1, 1, 0), RibbonGalleryRowItemRect(*gallery, 0).center());
  // Lets work posted by the rebuild run before the ribbon is looked at again.
  QApplication::processEvents();
  // The click replaced the gallery, so it is looked up again by its place instead of using the old
  // pointer.
  gallery = dynamic_cast<CRibbonGalleryBtn*>(ribbon.GetElement(1, 1, 0));
  ASSERT_NE(gallery, nullptr);
  QWidget* popup = ribbon.ShowGalleryDropDown(gallery);
  ASSERT_NE(popup, nullptr);
  auto* items = popup->findChild<QWidget*>("ribbonGalleryDropDown");
  Click(items, LayOutGalleryDropDown(*gallery, items->fontMetrics().height() + 4).items[2].center());
  QApplication::processEvents();
  // One rebuild came from the row and one from the popup. Each removed a gallery before adding
  // one, so the panel still holds exactly one.
  EXPECT_EQ(rebuilt, 2);
  EXPECT_EQ(ribbon.Model().categories[1].panels[1].GetCount(), 1);
  EXPECT_NE(ribbon.GetElementWidget(1, 1, 0), nullptr);
}

TEST_F(RibbonTest, AGalleryCutsItsGroupsIntoItems) {
  // Stands alone without a ribbon, since cutting strips and selecting need only the gallery
  // itself.
  CRibbonGalleryBtn gallery(0, "G", 1);
  // A strip of two and a half items gives two; a strip narrower than an item none.
  gallery.AddGroup("A", Strip({Qt::red, Qt::green, Qt::blue}, QSize(10, 5)).copy(0, 0, 25, 5), QSize(10, 5));
  // A null image still adds a group, only one with no items.
  gallery.AddGroup("B", QImage(), QSize(10, 5));
  EXPECT_EQ(gallery.GetCount(), 2);
  EXPECT_EQ(gallery.GetGroups()[1].count, 0);
  // Item 1 starts at x 10 of the strip, where the green block begins. The half block of blue is
  // dropped, as 25 / 10 gives 2.
  EXPECT_EQ(gallery.GetItemImage(1).pixelColor(0, 0), QColor(Qt::green));
  EXPECT_THROW(gallery.GetItemImage(2), std::out_of_range);
  // Valid items are 0 and 1. A refused selection returns false and leaves nothing selected.
  EXPECT_FALSE(gallery.SelectItem(2));
  EXPECT_EQ(gallery.GetSelectedItem(), -1);
}

}  // namespace
