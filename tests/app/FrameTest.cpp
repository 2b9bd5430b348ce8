// The main frame: panes, ribbon contexts and the run-time ribbon button, galleries.

#include <gtest/gtest.h>

#include <QCoreApplication>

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
  EXPECT_EQ(symbolPane.parent(), nullptr);
}

TEST_F(Frame, EachEditingContextShowsItsToolsTab) {
  CRibbonManager* ribbon = frame->Ribbon();
  ASSERT_NE(ribbon, nullptr);
  struct Case {
    int context;
    int shown;  // the category index shown, -1 none
  };
  const Case cases[] = {{2, kRibbonComputeToolsCategory}, {3, kRibbonTransformToolsCategory},
                        {4, kRibbonRoomsToolsCategory},   {5, kRibbonPathToolsCategory},
                        {6, kRibbonSymbolsToolsCategory}, {7, kRibbonSymbolsToolsCategory},
                        {9, kRibbonSymbolsToolsCategory}, {1, -1}};
  for (const Case& c : cases) {
    frame->SetRibbonContext(c.context);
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
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
  app->m_pDisto->m_nDistoType = 1;
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);  // added once
  EXPECT_EQ(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 4), "View Disto Buffer");
  app->m_pDisto->m_nDistoType = 2;
  frame->OnRibbonCategoryChanged(kRibbonSymbolsToolsCategory);
  EXPECT_NE(ribbon->GetElementText(kRibbonSymbolsToolsCategory, kRibbonSymbolsDevicePanel, 3), "View Disto Buffer");
}

TEST_F(Frame, TheLayerGalleriesShowTheWallLayerAsItsOwnItem) {
  CRibbonManager* ribbon = frame->Ribbon();
  CKOVDoc& doc = *app->Document();
  const int walls = doc.m_layers.FindIndexByName("WALLS");
  ASSERT_GT(walls, 0);
  EXPECT_EQ(ribbon->GetGallerySelection(kRibbonViewCategory, kRibbonViewLayersPanel), walls);
  EXPECT_EQ(ribbon->GetGallerySelection(kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel), walls);

  // Choosing a layer in a gallery makes it the layer of new walls.
  ribbon->SetActiveCategory(kRibbonViewCategory);
  ribbon->SelectGalleryItem(kRibbonViewCategory, kRibbonViewLayersPanel, 0);
  frame->Commands().Execute(1035);
  EXPECT_EQ(app->m_WallLayer, QString::fromStdString(doc.m_layers.GetAt(0)->m_strName));
}
