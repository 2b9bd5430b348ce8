// The view's display commands: plan and 3D, hiding symbols, the coordinates shown while the mouse
// moves, the commands in the frame's registry, and the life of the view's panes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "app/HelpView.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

class ViewCommands : public ::testing::Test {
 protected:
  ViewCommands() {
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    view.resize(400, 300);
  }
  ~ViewCommands() override { Settings::UseFolder({}); }

  void SetView(double scale, double panX, double panY) {
    if (!doc.m_pPanPoint) doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
    doc.m_dScale = scale;
    doc.m_pPanPoint->x = panX;
    doc.m_pPanPoint->y = panY;
  }
  void ExpectView(double scale, double panX, double panY) {
    EXPECT_DOUBLE_EQ(doc.m_dScale, scale);
    EXPECT_DOUBLE_EQ(doc.m_pPanPoint->x, panX);
    EXPECT_DOUBLE_EQ(doc.m_pPanPoint->y, panY);
  }

  TempFolder temp;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  CKOVView view{&doc, nullptr};
};

}  // namespace

TEST_F(ViewCommands, PlanBringsBackThePlanViewThat3DSavedForThisDrawing) {
  SetView(20.0, 5.0, 6.0);
  view.OnView3D();
  EXPECT_EQ(doc.m_nDisplayMode, 3);
  EXPECT_EQ(doc.m_nPreviousDisplayMode, 3);
  EXPECT_EQ(view.Mode(), 1);

  // A second 3D keeps the plan view saved by the first.
  SetView(33.0, 1.0, 1.0);
  view.OnView3D();
  doc.SetModifiedFlag(false);
  view.OnViewPlan();
  ExpectView(20.0, 5.0, 6.0);
  EXPECT_EQ(doc.m_nDisplayMode, 1);
  EXPECT_EQ(doc.m_nPreviousDisplayMode, 1);
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_TRUE(doc.IsModified());

  // Plan while the plan is shown goes back to the saved view again.
  SetView(50.0, 9.0, 9.0);
  view.OnViewPlan();
  ExpectView(20.0, 5.0, 6.0);

  // A new drawing has no saved plan view: its own scale and pan stay.
  view.ResetView();
  SetView(7.0, 2.0, 3.0);
  view.OnViewPlan();
  ExpectView(7.0, 2.0, 3.0);
}

TEST_F(ViewCommands, PlanKeepsTheViewOfADrawingNeverShownIn3D) {
  doc.m_dSavedPlanScale = 99.0;
  doc.m_dSavedPanX = 40.0;
  SetView(12.0, -4.0, 8.0);
  view.OnViewPlan();
  ExpectView(12.0, -4.0, 8.0);
}

TEST_F(ViewCommands, HideSymbolsTogglesTheFlagAndRebuildsThePlan) {
  struct Case {
    void (CKOVView::*command)();
    bool marksModified;
  };
  for (const Case& c : {Case{&CKOVView::OnHideSymbols, false}, Case{&CKOVView::OnToggleSymbols, true}}) {
    for (int expected : {1, 0}) {
      doc.SetModifiedFlag(false);
      view.m_paint.rebuild = false;
      (view.*c.command)();
      EXPECT_EQ(doc.m_bHideSymbols, expected);
      EXPECT_EQ(view.SymbolsHidden(), expected == 1);
      EXPECT_TRUE(view.m_paint.rebuild);
      EXPECT_EQ(doc.IsModified(), c.marksModified);
    }
  }
}

TEST_F(ViewCommands, CoordinatesInMetresFollowTheGridWhenSnapping) {
  EXPECT_EQ(view.CoordinatesText(CPrecisionPoint(0.74, -0.75, 0.0)), "0.740 , -0.750");
  doc.m_bGridSnap = 1;
  doc.m_dMajorGrid = 0.5;
  EXPECT_EQ(view.CoordinatesText(CPrecisionPoint(0.74, -0.75, 0.0)), "0.500 , -1.000");
  EXPECT_EQ(view.CoordinatesText(CPrecisionPoint(0.75, 1.2, 0.0)), "1.000 , 1.000");
}

TEST_F(ViewCommands, MouseMoveRecordsThePlanPointOnlyWhenNoStepIsActive) {
  SetView(10.0, 0.0, 0.0);
  // The cursor follows the mouse while the button is held.
  view.OnMouseMove(MK_LBUTTON, ScreenPoint{230, 100});
  EXPECT_NEAR(doc.m_lastClick.x, 3.0, 1e-9);
  EXPECT_NEAR(doc.m_lastClick.y, 5.0, 1e-9);

  view.StorePromptDirectly(49);
  view.OnMouseMove(MK_LBUTTON, ScreenPoint{250, 150});
  EXPECT_NEAR(doc.m_lastClick.x, 3.0, 1e-9);
  EXPECT_NEAR(doc.m_lastClick.y, 5.0, 1e-9);
}

TEST_F(ViewCommands, PanesAreDeletedOnceWhetherOpenOrClosedWhenTheViewGoes) {
  AddRoom(doc, {})->m_nState = 6;
  for (bool closeFirst : {false, true}) {
    auto* owner = new CKOVView(&doc, nullptr);
    owner->OnQueryDistance();
    if (!owner->m_panes.selectRooms) owner->m_panes.selectRooms = new CSelectRoomsDlg(owner);
    owner->m_panes.selectRooms->Show();
    QPointer<CQueryDlg> query = owner->m_panes.query.data();
    QPointer<CSelectRoomsDlg> select = owner->m_panes.selectRooms.data();
    ASSERT_TRUE(query && select);
    if (closeFirst) {
      query->reject();
      select->accept();
      QCoreApplication::sendPostedEvents();
      EXPECT_FALSE(query && query->isVisible());
      EXPECT_FALSE(select && select->isVisible());
    } else {
      // Reports still queued when the view goes are dropped with it.
      query->reject();
    }
    delete owner;
    EXPECT_TRUE(query.isNull()) << closeFirst;
    EXPECT_TRUE(select.isNull()) << closeFirst;
    QCoreApplication::sendPostedEvents();
  }
}

// The commands as the program runs them: through the frame's registry, with check marks.
class ViewCommandsInProgram : public ProgramTest {};

TEST_F(ViewCommandsInProgram, DisplayCommandsRunFromTheRegistryAndShowTheirState) {
  CommandRegistry& commands = frame->Commands();
  CKOVDoc* doc = view->GetDocument();
  EXPECT_TRUE(commands.StateOf(ID_VIEWPLAN).checked);
  EXPECT_FALSE(commands.StateOf(ID_VIEW3D).checked);
  EXPECT_TRUE(commands.Execute(ID_VIEW3D));
  EXPECT_EQ(doc->m_nDisplayMode, 3);
  EXPECT_TRUE(commands.StateOf(ID_VIEW3D).checked);
  EXPECT_FALSE(commands.StateOf(ID_VIEWPLAN).checked);
  EXPECT_TRUE(commands.Execute(ID_VIEWPLAN));
  EXPECT_EQ(doc->m_nDisplayMode, 1);

  EXPECT_TRUE(commands.Execute(IDC_HIDE_SYMBOLS));
  EXPECT_TRUE(commands.StateOf(IDC_HIDE_SYMBOLS).checked);
  EXPECT_EQ(commands.ActionFor(ID_ZOOMTOFIT)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(commands.ActionFor(ID_QUERY_DISTANCE_WALLWALL)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_TRUE(view->actions().contains(commands.ActionFor(ID_ZOOMTOFIT)));
}

TEST_F(ViewCommandsInProgram, FeetAndInchesCoordinatesUseTheSmallestFraction) {
  app->m_UnitsOfMeasure = 1;
  app->m_SmallestFraction = 0;
  EXPECT_EQ(view->CoordinatesText(CPrecisionPoint(1.0, -0.3048, 0.0)), "3'3-3/8\" , -1'0");
  // 0.1 m is 3.937 inches: 3-7/8 in eighths, 3-15/16 in sixteenths.
  EXPECT_EQ(view->CoordinatesText(CPrecisionPoint(0.1, 0.0, 0.0)), "0'3-7/8\" , 0'0");
  app->m_SmallestFraction = 1;
  EXPECT_EQ(view->CoordinatesText(CPrecisionPoint(0.1, 0.0, 0.0)), "0'3-15/16\" , 0'0");
}

TEST_F(ViewCommandsInProgram, TheElevationDisplaySaysSoAndHowToReturnToThePlan) {
  CommandRegistry& commands = frame->Commands();
  CKOVDoc* doc = view->GetDocument();
  CHelpView* pane = frame->HelpView();
  const std::string hint = "Elevation display: no section to show yet\nView tab > Plan returns to the plan";
  auto ticks = [&commands] {
    return std::string(commands.StateOf(ID_VIEWPLAN).checked ? "Plan" : "") +
           (commands.StateOf(ID_VIEW3D).checked ? "3D" : "");
  };

  // A drawing saved while the elevation was shown opens in it.
  doc->m_nDisplayMode = 2;
  const std::string path = temp.Path("elevation.kov");
  ASSERT_TRUE(doc->OnSaveDocument(path));
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(frame->OpenDocumentFile(QString::fromStdString(path)));
  ASSERT_EQ(doc->m_nDisplayMode, 2);
  EXPECT_EQ(pane->PromptText().toStdString(), hint);
  EXPECT_EQ(ticks(), "Plan");  // the flat displays share the Plan tick; the prompt tells them apart

  // A zoom shows its own prompt; back at rest the hint returns.
  EXPECT_TRUE(commands.Execute(ID_ZOOMMODE));
  EXPECT_EQ(pane->PromptText().toStdString(), "Drag the cursor to zoom\n<ESC> to end");
  view->SetMode(0);
  EXPECT_EQ(pane->PromptText().toStdString(), hint);

  struct Step {
    int command;
    std::string prompt;
    std::string ticks;
  };
  const Step steps[] = {{ID_VIEWPLAN, "", "Plan"},
                        {ID_VIEWELEVATION, hint, "Plan"},
                        {ID_VIEW3D, "", "3D"},
                        {ID_VIEWELEVATION, hint, "Plan"}};
  for (const Step& step : steps) {
    // The elevation is built from the selected plane, and this drawing has none.
    if (step.command == ID_VIEWELEVATION) prompts.Expect("There is no selected plane");
    EXPECT_TRUE(commands.Execute(step.command));
    EXPECT_EQ(pane->PromptText().toStdString(), step.prompt) << step.command;
    EXPECT_EQ(ticks(), step.ticks) << step.command;
  }
}
