// Where panes and boxes open in the main window: the tool panes dock at the right beside the
// drawing, the boxes of capture open where they hide neither the left pane's mode and prompt nor
// the room they ask about, and the keypad stays put whatever the prompt says.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "app/HelpView.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/DockPane.h"
#include "view/KOVView.h"
#include "view/MisclosureBox.h"
#include "view/ModeTables.h"
#include "view/Panes.h"
#include "view/QueryDlg.h"
#include "view/SelectRoomsDlg.h"

namespace {

// The program in a window of the size of a site tablet, with one room in the middle of the plan.
class MainWindow : public ProgramTest {
 protected:
  MainWindow() {
    frame->showNormal();
    frame->setGeometry(0, 0, 1400, 900);
    Settle();
  }

  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // The room whose region is the current one, zoomed so that it fills the middle of the drawing.
  CRegion* CurrentRoom() {
    CRegion* region = AddRectangularRoom(*app->Document(), 0, 0, 6, 4, Turn::clockwise);
    view->m_regions.current = region;
    view->OnZoomToFit();
    Settle();
    return region;
  }

  // The region's outline on the screen.
  QRect ScreenRectOf(const CRegion& region) const {
    QRect rect;
    for (const CPrecisionPoint* vertex : region.m_vertices) {
      ScreenPoint at;
      view->WorldToScreen(*vertex, at);
      rect |= QRect(view->mapToGlobal(QPoint(static_cast<int>(at.x), static_cast<int>(at.y))), QSize(1, 1));
    }
    return rect;
  }

  // The left pane's mode and prompt fields on the screen.
  std::vector<QRect> StatusFields() const {
    std::vector<QRect> rects;
    for (const char* id : {"1028", "1027"}) {
      auto* field = left->findChild<QWidget*>(id);
      EXPECT_NE(field, nullptr) << id;
      if (field != nullptr) rects.push_back(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
    }
    return rects;
  }

  void ExpectClearOfStatusFields(const QRect& shown, const std::string& what) const {
    for (const QRect& field : StatusFields())
      EXPECT_FALSE(shown.intersects(field))
          << what << " covers the left pane's status field at " << field.x() << "," << field.y();
  }
};

QRect GlobalRect(const QWidget& widget) {
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The docking pane that shows the window, or null when it floats on its own.
CDialogPane* DockOf(QWidget* window) {
  for (QWidget* w = window != nullptr ? window->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
    if (auto* pane = qobject_cast<CDialogPane*>(w)) return pane;
  return nullptr;
}

struct PaneCase {
  const char* name;
  // Opens the pane the way its command does; its window.
  std::function<QWidget*(CKOVView&)> open;
};

const PaneCase kPaneCases[] = {
    {"Distance",
     [](CKOVView& v) -> QWidget* {
       v.OnQueryDistance();
       return v.m_panes.query.data();
     }},
    {"Delete",
     [](CKOVView& v) -> QWidget* {
       v.OnDeleteRoom();
       return v.m_panes.selectRooms.data();
     }},
    {"Transform",
     [](CKOVView& v) -> QWidget* {
       v.OnRoomTransform();
       return v.m_panes.selectRooms.data();
     }},
    {"Edit Wall",
     [](CKOVView& v) {
       v.ShowToolPane(*v.m_panes.wallLength);
       return v.m_panes.wallLength->Window();
     }},
    {"Room Attributes",
     [](CKOVView& v) {
       v.m_panes.roomProperties->Create();
       return v.m_panes.roomProperties->Window();
     }},
    {"Room Misclosures",
     [](CKOVView& v) {
       v.ShowMisclosureReport();
       return v.m_panes.misclosure->Window();
     }},
};

void PrintTo(const PaneCase& c, std::ostream* os) {
  *os << c.name;
}

class PanePlacement : public MainWindow, public ::testing::WithParamInterface<PaneCase> {};

}  // namespace

TEST_P(PanePlacement, OpensDockedAtTheRightOfTheDrawingAndGoesWithItsWindow) {
  const PaneCase& c = GetParam();
  CurrentRoom();
  QWidget* window = c.open(*view);
  Settle();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible()) << c.name;

  CDialogPane* dock = DockOf(window);
  ASSERT_NE(dock, nullptr) << c.name << " floats instead of docking";
  EXPECT_EQ(frame->dockWidgetArea(dock), Qt::RightDockWidgetArea) << c.name;
  EXPECT_FALSE(dock->isFloating()) << c.name;
  EXPECT_TRUE(dock->isVisible()) << c.name;
  // Beside the drawing, never over the left pane.
  EXPECT_GE(GlobalRect(*window).left(), GlobalRect(*view).right()) << c.name;
  ExpectClearOfStatusFields(GlobalRect(*window), c.name);
  EXPECT_FALSE(GlobalRect(*window).intersects(GlobalRect(*view))) << c.name << " covers the drawing";

  // The pane's window hidden or closed by the view: its docking pane goes with it.
  window->hide();
  Settle();
  EXPECT_FALSE(dock->isVisible()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ToolPanes, PanePlacement, ::testing::ValuesIn(kPaneCases),
                         [](const ::testing::TestParamInfo<PaneCase>& info) {
                           std::string name = info.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(MainWindow, ThePaneOfAClosedToolPaneServesTheNextOneAndShowsItsCaption) {
  CurrentRoom();
  view->ShowToolPane(*view->m_panes.wallLength);
  Settle();
  CDialogPane* first = DockOf(view->m_panes.wallLength->Window());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), "Edit Wall");
  // The view destroys the window when the pane reports its close.
  view->m_panes.wallLength->DestroyWindow();
  Settle();
  EXPECT_FALSE(first->isVisible());

  view->m_panes.roomProperties->Create();
  Settle();
  EXPECT_EQ(DockOf(view->m_panes.roomProperties->Window()), first);
  EXPECT_EQ(first->windowTitle(), "Room Attributes");
  EXPECT_TRUE(first->isVisible());
}

namespace {

// Runs `script` on the modal box once it is open.
void WhenBoxOpens(std::function<void(QDialog&)> script) {
  QTimer::singleShot(0, [script = std::move(script)] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ADD_FAILURE() << "no box opened";
      return;
    }
    script(*box);
  });
}

}  // namespace

TEST_F(MainWindow, TheRoomErrorBoxOpensBesideTheRoomClearOfTheModeAndPrompt) {
  const CRegion& room = *CurrentRoom();
  const QRect roomOnScreen = ScreenRectOf(room);
  ASSERT_TRUE(GlobalRect(*view).contains(roomOnScreen));
  QRect shown;
  WhenBoxOpens([&shown](QDialog& box) {
    shown = box.frameGeometry();
    ASSERT_NE(qobject_cast<CCustomMessageBox*>(&box), nullptr);
    static_cast<CCustomMessageBox&>(box).YesButton()->click();
  });
  int continueAsDisplayed = 0;
  EXPECT_EQ(view->ShowMisclosureBox(0.120, -0.050, 1, continueAsDisplayed), CCustomMessageBox::kYes);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.intersects(roomOnScreen))
      << "the box hides the room it asks about " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
      << shown.height() << " room " << roomOnScreen.x() << "," << roomOnScreen.y() << " " << roomOnScreen.width() << "x"
      << roomOnScreen.height() << " view " << GlobalRect(*view).x() << "," << GlobalRect(*view).y() << " "
      << view->width() << "x" << view->height();
  ExpectClearOfStatusFields(shown, "the Room Error box");
  // Over the drawing, beside the room.
  EXPECT_TRUE(GlobalRect(*frame).contains(shown));
}

TEST_F(MainWindow, TheBearingBoxOpensClearOfTheModeAndPromptAndTheRoom) {
  const CRegion& room = *CurrentRoom();
  const QRect roomOnScreen = ScreenRectOf(room);
  QRect shown;
  WhenBoxOpens([&shown](QDialog& box) {
    shown = box.frameGeometry();
    box.reject();
  });
  std::string bearing = "90.0000";
  EXPECT_FALSE(view->Shell().Dialogs().EnterBearing(bearing, [](double) {}));
  ASSERT_FALSE(shown.isEmpty());
  ExpectClearOfStatusFields(shown, "the Bearing box");
  EXPECT_FALSE(shown.intersects(roomOnScreen)) << "the box hides the room being drawn";
}

TEST_F(MainWindow, TheKeypadKeepsItsPlaceAsThePromptGrowsAndThePromptFitsItsField) {
  std::vector<std::pair<int, QPoint>> before;
  view->ShowPromptText("Pan");
  view->ShowModeText("Zoom");
  Settle();
  for (int id = 1060; id <= 1079; ++id)
    if (QPushButton* key = left->Button(id)) before.emplace_back(id, key->mapToGlobal(QPoint(0, 0)));
  ASSERT_FALSE(before.empty());

  // The longest prompts and modes the program shows.
  const std::pair<std::string, std::string> texts[] = {
      {StringTableText(61211), StringTableText(61213)},
      {StringTableText(172), StringTableText(32846)},
      {"Select the second vertex to position from \r\nPress Enter when correct", StringTableText(139)},
  };
  auto* prompt = left->findChild<QWidget*>("1027");
  ASSERT_NE(prompt, nullptr);
  for (const auto& [promptText, modeText] : texts) {
    view->ShowPromptText(promptText);
    view->ShowModeText(modeText);
    Settle();
    for (const auto& [id, at] : before)
      EXPECT_EQ(left->Button(id)->mapToGlobal(QPoint(0, 0)), at) << "key " << id << " moved for " << promptText;
    // The whole prompt shows, wrapped within its field.
    EXPECT_LE(prompt->heightForWidth(prompt->width()), prompt->height()) << promptText;
  }
}
