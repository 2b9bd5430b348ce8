// The left pane: the keypad's routing of keys, the entry field and the layer choice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "AppUnderTest.h"
#include "TempFolder.h"
#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"

namespace {

// A dialog that records the messages it is sent.
class RecordingDialog : public QWidget, public MessageReceiver {
 public:
  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool&) override {
    messages.push_back({message, wParam, lParam});
    return 0;
  }
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }

  struct Received {
    int message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Received> messages;
};

class Keypad : public ::testing::Test, public AppUnderTest {
 protected:
  Keypad() {
    EXPECT_TRUE(Start());
    pane = app->MainFrame()->HelpView();
  }

  void Press(std::initializer_list<int> ids) {
    for (int id : ids) pane->PressKey(id);
    QCoreApplication::processEvents();
  }

  CHelpView* pane = nullptr;
};

constexpr int kOne = 1063, kFive = 1067, kSeven = 1069, kPoint = 1072, kSign = 1077, kLeft = 1074, kClear = 1075,
              kEnter = 1061;

}  // namespace

TEST_F(Keypad, WithoutAPaneKeysEditTheEntryField) {
  Press({kOne, kPoint, kFive, kSign});
  EXPECT_EQ(pane->EntryText(), "-1.5");
  EXPECT_TRUE(pane->IsTyping());
  Press({kSign});
  EXPECT_EQ(pane->EntryText(), "1.5");
  Press({kClear});
  EXPECT_EQ(pane->EntryText(), "");
  Press({kLeft});  // nothing to remove
  EXPECT_EQ(pane->EntryText(), "");
}

TEST_F(Keypad, KeysGoToTheVisiblePaneAndEnterCarriesItsOwnCode) {
  RecordingDialog calculator;
  app->MainFrame()->ShowCalculatorPane(&calculator, 228);
  Press({kSeven});
  ASSERT_EQ(calculator.messages.size(), 1u);
  EXPECT_EQ(calculator.messages[0].message, WM_KEYDOWN);
  EXPECT_EQ(calculator.messages[0].wParam, static_cast<std::uintptr_t>('7'));
  EXPECT_EQ(calculator.messages[0].lParam, 2);
  EXPECT_EQ(pane->EntryText(), "");
  app->MainFrame()->m_pCalculatorPane->DetachDialog();

  RecordingDialog dialog;
  app->MainFrame()->ShowDialogPane(app->MainFrame()->m_panes[4], &dialog, 181, 109);
  Press({kEnter});
  ASSERT_EQ(dialog.messages.size(), 1u);
  // The keypad's Enter is handed over as the code the dialogs leave alone, not as 13.
  EXPECT_EQ(dialog.messages[0].wParam, static_cast<std::uintptr_t>(kKeypadEnter));
  EXPECT_EQ(dialog.messages[0].lParam, 2);
  app->MainFrame()->m_panes[4]->DetachDialog();
}

TEST_F(Keypad, ALayerChosenWhileTheWallLengthPaneIsOpenGoesToTheSelectedWallOnly) {
  CKOVDoc& doc = *app->Document();
  CKOVView* view = app->MainFrame()->View();
  CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}}) region->AddVertex(x, y);
  view->SetCurrentRegion(region);
  QWidget wallLength;
  view->m_panes.wallLength = &wallLength;
  wallLength.show();
  pane->RefillLayers();
  auto* combo = pane->findChild<QComboBox*>("1035");
  ASSERT_NE(combo, nullptr);
  const int doors = combo->findText("STAIRS");
  ASSERT_GE(doors, 0);

  // No selected wall: nothing changes and nothing breaks.
  region->m_nSelectedItem = -1;
  emit combo->activated(doors);
  EXPECT_EQ(app->m_WallLayer, "WALLS");

  region->m_nSelectedItem = 2;
  emit combo->activated(doors);
  EXPECT_EQ(region->m_walls.GetAt(2)->m_nLayerId, doc.m_layers.GetAt(doors)->m_nId);
  EXPECT_EQ(app->m_WallLayer, "WALLS");  // the wall layer setting stays
  wallLength.hide();

  emit combo->activated(doors);
  EXPECT_EQ(app->m_WallLayer, "STAIRS");
  EXPECT_EQ(Settings::Instance().GetString("Operational Settings", "WallLayer", ""), "STAIRS");
}

TEST_F(Keypad, TheRefillAddsTheLayersEveryDrawingNeeds) {
  CKOVDoc& doc = *app->Document();
  doc.ClearCategories();
  doc.m_layers.AddCategory("WALLS", 5);
  pane->RequestLayerRefill();
  pane->RefillLayers();
  EXPECT_NE(doc.m_layers.FindIndexByName("GRID"), 0);
  EXPECT_EQ(doc.m_layers.GetAt(doc.m_layers.FindIndexByName("GRID"))->m_strName, "GRID");
  auto* combo = pane->findChild<QComboBox*>("1035");
  EXPECT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->currentText(), "WALLS");
}
