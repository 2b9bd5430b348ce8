// The main frame: panes, ribbon contexts and the run-time ribbon button, galleries, the recent
// drawings of the File menu.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <filesystem>

#include "AppUnderTest.h"
#include "TempFolder.h"
#include "app/KOVApp.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"

namespace {

// These tests start the program and drive it through its main frame, then read back what the user
// would see: which panes and ribbon tabs are visible, the texts of ribbon buttons and the entries
// of the File menu. The frame is taken from the application, so Start() has to come first. Program
// messages are answered from prompts, and an answer is queued before the call that raises the
// message. Within a test the steps build on each other, as later checks depend on the panes, tabs
// and recent drawings left by earlier ones.
class Frame : public ::testing::Test, public AppUnderTest {
 protected:
  Frame() {
    EXPECT_TRUE(Start());
    frame = app->MainFrame();
  }

  CSplitterFrame* frame = nullptr;
};

}  // namespace

TEST_F(Frame, ShowingAPaneHidesTheQuickSymbolPaneUnlessItIsTheSymbolPane) {
  QWidget symbolPane, stairsPane;
  symbolPane.setWindowTitle("Add Symbol");
  // Visible from the outset, so that both staying up and going away below are the work of
  // ShowDialogPane.
  frame->m_pQuickSymbolPane->show();
  frame->ShowDialogPane(frame->m_panes[0], &symbolPane, 190, 105);
  EXPECT_TRUE(frame->m_pQuickSymbolPane->isVisible());
  EXPECT_EQ(frame->m_panes[0]->windowTitle(), "Add Symbol");
  EXPECT_EQ(frame->m_pLastShownPane, frame->m_panes[0]);

  frame->ShowDialogPane(frame->m_panes[4], &stairsPane, 181, 109);
  EXPECT_FALSE(frame->m_pQuickSymbolPane->isVisible());
  EXPECT_TRUE(frame->m_panes[4]->isVisible());
  EXPECT_EQ(frame->m_panes[4]->windowTitle(), "Pane");  // a dialog without a title
  EXPECT_EQ(frame->m_panes[4]->Dialog(), &stairsPane);

  // Panes give their dialogs back, so that the view can delete them itself.
  frame->m_panes[0]->DetachDialog();
  frame->m_panes[4]->DetachDialog();
  // No Qt parent means that no pane owns the dialog any more; here it is a local of the test.
  EXPECT_EQ(symbolPane.parent(), nullptr);
}

TEST_F(Frame, EachEditingContextShowsItsToolsTab) {
  CRibbonManager* ribbon = frame->Ribbon();
  ASSERT_NE(ribbon, nullptr);
  struct Case {
    int context;
    int shown;  // the category index shown, -1 none
  };
  // Contexts 6, 7 and 9 share the symbols tab. Context 1 comes last, so a tools tab is still open
  // when it asks for none.
  const Case cases[] = {{2, kRibbonComputeToolsCategory}, {3, kRibbonTransformToolsCategory},
                        {4, kRibbonRoomsToolsCategory},   {5, kRibbonPathToolsCategory},
                        {6, kRibbonSymbolsToolsCategory}, {7, kRibbonSymbolsToolsCategory},
                        {9, kRibbonSymbolsToolsCategory}, {1, -1}};
  for (const Case& c : cases) {
    frame->SetRibbonContext(c.context);
    // The whole index range is checked, so a tab left over from the previous context fails too.
    // With shown at -1 the comparison is false for each index, which requires every one of them to
    // be hidden.
    for (int category = kRibbonRoomsToolsCategory; category <= kRibbonPathToolsCategory; ++category)
      EXPECT_EQ(ribbon->IsCategoryVisible(category), category == c.shown) << c.context << " " << category;
    if (c.shown >= 0) {
      EXPECT_EQ(ribbon->GetActiveCategoryIndex(), c.shown) << c.context;
    }
  }
}

TEST_F(Frame, TheDistoBufferButtonFollowsTheMetersThatStoreReadings) {
  CRibbonManager* ribbon = frame->Ribbon();
  frame->SetRibbonContext(6);
  app->m_pDisto->m_nDistoType = 2;
  // The handler is called directly after each change of meter type, since assigning the field does
  // not itself touch the ribbon.
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
  app->m_pDisto->m_nDistoType = 1;
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);  // added once
  EXPECT_EQ(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
  // A second copy of the button would stand at index 4, right after the first.
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 4), "View Disto Buffer");
  app->m_pDisto->m_nDistoType = 2;
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
}

TEST_F(Frame, TheLayerGalleriesShowTheWallLayerAsItsOwnItem) {
  CRibbonManager* ribbon = frame->Ribbon();
  CKOVDoc& doc = *app->Document();
  const int walls = doc.m_layers.FindIndexByName("WALLS");
  // Above 0, so that the default selection differs from the first item and choosing item 0 further
  // down is a real change.
  ASSERT_GT(walls, 0);
  EXPECT_EQ(ribbon->GetGallerySelection(kRibbonViewCategory, kRibbonViewLayersPanel), walls);
  EXPECT_EQ(ribbon->GetGallerySelection(kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel), walls);

  // Choosing a layer in a gallery makes it the layer of new walls.
  ribbon->SetActiveCategory(kRibbonViewCategory);
  ribbon->SelectGalleryItem(kRibbonViewCategory, kRibbonViewLayersPanel, 0);
  // The command carries only its id, so the gallery must already hold the chosen item when it
  // runs.
  frame->Commands().Execute(1035);
  EXPECT_EQ(app->m_WallLayer, QString::fromStdString(doc.m_layers.GetAt(0)->m_strName));
}

TEST_F(Frame, TheFileMenuListsTheFourLatestDrawingsAndOpensTheOneChosen) {
  QMenu* menu = frame->Ribbon()->GetApplicationButton()->menu();
  ASSERT_NE(menu, nullptr);
  // The numbered entries the menu shows, in their order.
  auto recent = [menu] {
    QStringList shown;
    for (QAction* action : menu->actions())
      if (action->isVisible() && QRegularExpression("^&[1-9] ").match(action->text()).hasMatch())
        shown << action->text();
    return shown.join(" | ").toStdString();
  };
  // Matches the full text including the number, so a drawing that has moved to another place is
  // not found under its old one; null if there is none.
  auto entry = [menu](const QString& text) -> QAction* {
    for (QAction* action : menu->actions())
      if (action->isVisible() && action->text() == text) return action;
    return nullptr;
  };
  EXPECT_EQ(recent(), "");

  CKOVDoc& doc = *app->Document();
  for (const char* name : {"a.kov", "b.kov", "c.kov", "d.kov", "e.kov"}) {
    // Writes the file that the next call opens; the name is all that differs between the five.
    ASSERT_TRUE(doc.OnSaveDocument(temp.Path(name)));
    prompts.Expect("No symbols are loaded");
    ASSERT_TRUE(frame->OpenDocumentFile(QString::fromStdString(temp.Path(name))));
  }
  // Five drawings for four places: a.kov, opened first, has dropped out.
  EXPECT_EQ(recent(), "&1 e.kov | &2 d.kov | &3 c.kov | &4 b.kov");

  // Choosing one asks about the open drawing's changes, opens it and moves it to the top.
  QAction* third = entry("&3 c.kov");
  ASSERT_NE(third, nullptr);
  // Answered in the order they are raised: the changes to e.kov are declined, then the opened
  // drawing reports its missing symbols.
  prompts.Expect("Save changes to e.kov?", PromptResult::no).Expect("No symbols are loaded");
  third->trigger();
  EXPECT_EQ(doc.GetPathName(), temp.Path("c.kov"));
  // c.kov goes from third to first without leaving a second entry; e.kov and d.kov each move down
  // one and b.kov stays fourth.
  EXPECT_EQ(recent(), "&1 c.kov | &2 e.kov | &3 d.kov | &4 b.kov");

  // Two drawings of the same name are told apart by their folders.
  std::filesystem::create_directories(temp.Path("other"));
  ASSERT_TRUE(doc.OnSaveDocument(temp.Path("other/c.kov")));
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(frame->OpenDocumentFile(QString::fromStdString(temp.Path("other/c.kov"))));
  // Only the two entries that clash show their full paths. The new drawing pushes b.kov out of the
  // list.
  EXPECT_EQ(recent(), "&1 " + temp.Path("other/c.kov") + " | &2 " + temp.Path("c.kov") + " | &3 e.kov | &4 d.kov");
}
