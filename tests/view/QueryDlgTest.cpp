// The query pane: its snap choices and the view's snap mode, the stored choice, the result list.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListWidget>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "model/KOVDoc.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"

namespace {

// Closed outline: the last point repeats the first. Adding it is enough to make the drawing
// non-empty, which the snap tests depend on.
const Outline kTriangle{{0, 0}, {4, 0}, {4, 4}, {0, 0}};

// Each test gets its own settings folder, so a snap choice stored by one test cannot decide the
// first-use default in another. The view is declared after the document it points to and is
// therefore destroyed before it.
class QueryDlgTest : public ::testing::Test {
 protected:
  QueryDlgTest() {
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    view.resize(400, 300);
  }
  // Runs before the members are destroyed, so the settings stop using the folder before TempFolder
  // goes.
  ~QueryDlgTest() override { Settings::UseFolder({}); }

  CQueryDlg* Open() {
    view.OnQueryDistance();
    return view.m_panes.query.data();
  }
  QAbstractButton* Radio(CQueryDlg* pane, int id) { return qobject_cast<QAbstractButton*>(FindControl(pane, id)); }
  // The fallback -5 is none of the choices 0 to 3, so a value that was never written cannot pass
  // for a stored one.
  int StoredChoice() { return Settings::Instance().GetInt("Operational Settings", "defaultsnap", -5); }

  TempFolder temp;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  CKOVView view{&doc, nullptr};
};

// Choice and snap mode are separate numberings: None is choice 2 but mode 0, and Vertex is choice
// 0 but mode 1.
struct SnapCase {
  int radio;
  int choice;
  int snapMode;
  bool gripPick;
};
const SnapCase kSnapCases[] = {
    {CQueryDlg::kVertexRadio, 0, 1, false},
    {CQueryDlg::kPerpendicularRadio, 1, 2, false},
    {CQueryDlg::kSymbolRadio, 3, 3, true},
    {CQueryDlg::kNoneRadio, 2, 0, false},
};

}  // namespace

TEST_F(QueryDlgTest, EachSnapRadioSetsTheViewsSnapModeAndGripPicking) {
  AddRoom(doc, kTriangle);
  CQueryDlg* pane = Open();
  ASSERT_NE(pane, nullptr);
  for (const SnapCase& c : kSnapCases) {
    // Cleared before each click, so the last expectation shows that this very click asked for the
    // rebuild.
    view.m_paint.rebuild = false;
    Radio(pane, c.radio)->click();
    EXPECT_EQ(pane->m_nSnapChoice, c.choice) << c.radio;
    EXPECT_EQ(view.m_capture.snapMode, c.snapMode) << c.radio;
    EXPECT_EQ(view.m_capture.symbolGripPick, c.gripPick) << c.radio;
    EXPECT_TRUE(view.m_paint.rebuild) << c.radio;
  }
}

TEST_F(QueryDlgTest, InAnEmptyDrawingOnlyNoneChangesTheSnapMode) {
  CQueryDlg* pane = Open();
  EXPECT_EQ(view.m_capture.snapMode, 0);
  for (const SnapCase& c : kSnapCases) {
    // 7 is none of the modes in the table; finding it unchanged proves that the click left the
    // snap mode alone, while the pane's choice and grip picking still follow the radio.
    view.m_capture.snapMode = 7;
    Radio(pane, c.radio)->click();
    EXPECT_EQ(pane->m_nSnapChoice, c.choice) << c.radio;
    EXPECT_EQ(view.m_capture.snapMode, c.radio == CQueryDlg::kNoneRadio ? 0 : 7) << c.radio;
    EXPECT_EQ(view.m_capture.symbolGripPick, c.gripPick) << c.radio;
  }
}

TEST_F(QueryDlgTest, TheSnapChoiceIsKeptFromOneQueryToTheNext) {
  AddRoom(doc, kTriangle);
  // First use: Perpendicular, and the view snaps to perpendicular feet.
  CQueryDlg* pane = Open();
  EXPECT_TRUE(Radio(pane, CQueryDlg::kPerpendicularRadio)->isChecked());
  EXPECT_EQ(view.m_capture.snapMode, 2);
  EXPECT_EQ(view.Mode(), 17);
  EXPECT_EQ(view.PromptStep(), 5);
  EXPECT_TRUE(IsUnsetPoint(*view.m_capture.queryFirstPoint));

  Radio(pane, CQueryDlg::kVertexRadio)->click();
  pane->reject();
  // The choice is already stored when reject() returns; the view's mode and step are checked only
  // after the posted events have run.
  EXPECT_EQ(StoredChoice(), 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(pane->isVisible());
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_EQ(view.PromptStep(), 0);

  // Reset by hand, so that the 1 below can come only from opening the pane with the stored Vertex
  // choice.
  view.m_capture.snapMode = 0;
  pane = Open();
  EXPECT_TRUE(Radio(pane, CQueryDlg::kVertexRadio)->isChecked());
  EXPECT_EQ(view.m_capture.snapMode, 1);
}

TEST_F(QueryDlgTest, AStoredValueThatNamesNoChoiceCountsAsAbsent) {
  // 9 lies outside 0 to 3, so the pane falls back to choice 1, Perpendicular, which gives snap
  // mode 2.
  Settings::Instance().WriteInt("Operational Settings", "defaultsnap", 9);
  AddRoom(doc, kTriangle);
  CQueryDlg* pane = Open();
  EXPECT_EQ(pane->m_nSnapChoice, 1);
  EXPECT_TRUE(Radio(pane, CQueryDlg::kPerpendicularRadio)->isChecked());
  EXPECT_EQ(view.m_capture.snapMode, 2);
}

TEST_F(QueryDlgTest, ResultsAreAddedSelectedClearedAndStartEmpty) {
  CQueryDlg* pane = Open();
  pane->AddResult("3.000_______90.0000");
  pane->AddResult("4.000_______180.0000");
  QListWidget* list = pane->ResultList();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(list->item(1)->text(), "4.000_______180.0000");

  qobject_cast<QAbstractButton*>(FindControl(pane, CQueryDlg::kClearButton))->click();
  EXPECT_EQ(list->count(), 0);

  // Leaves a line in the list at closing, to show that the next pane does not inherit it.
  pane->AddResult("1.000");
  pane->reject();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Open()->ResultList()->count(), 0);
}

TEST_F(QueryDlgTest, OpeningAgainWhileOpenKeepsTheModeToGoBackTo) {
  view.SetMode(0);
  CQueryDlg* pane = Open();
  // The view is already in the query's own mode here. If the second call saved that as the mode to
  // return to, closing would leave the view stuck in it instead of going back to 0.
  Open();
  pane->reject();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(view.Mode(), 0);
}
