// The capture boxes: the length box, the bearing box with its live value and mirrors, the
// feet-and-inches entry typed with points, and the passing notice.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "FakeViewShell.h"
#include "ScriptedPrompts.h"
#include "ui/Units.h"
#include "view/CaptureDialogs.h"
#include "view/KOVView.h"

TEST(CaptureDialogs, FeetAndInchesAreTypedWithPoints) {
  struct Case {
    const char* typed;
    bool ok;
    const char* marked;  // or the message
  };
  const Case cases[] = {
      {"5.6", true, "5'6"},
      {"5.6.1.2", true, "5'6-1/2"},
      {"5", true, "5"},
      {"5.6.1", false, "You have entered the value incorrectly"},
      {".5", false, "You have entered the value incorrectly"},
      {"5..6.2", false, "You have entered the value incorrectly"},
      {"5a", false, "You have entered an invalid character"},
      {"5.6..2", true, "5'6-.2"},  // a third point right after the second stays
  };
  for (const Case& c : cases) {
    std::string marked;
    std::string error;
    EXPECT_EQ(FeetInchesEntryText(c.typed, marked, error), c.ok) << c.typed;
    EXPECT_EQ(c.ok ? marked : error, c.marked) << c.typed;
  }
  // The marked text is a length the units read: 5'6-1/2 is 66.5 inches.
  std::string marked;
  std::string error;
  ASSERT_TRUE(FeetInchesEntryText("5.6.1.2", marked, error));
  CUnits units;
  units.m_strFeetInches = marked;
  ASSERT_EQ(units.Convert(CUnits::kFeetAndInches, CUnits::kMetres), 1);
  EXPECT_NEAR(units.m_dMeters, 66.5 * 0.0254, 1e-9);
}

TEST(CaptureDialogs, LengthBoxStartsWithTheKeyThatOpenedIt) {
  struct Case {
    const char* startText;
    double startValue;
    int caretAtEnd;
    const char* typed;  // typed on after the start
    const char* shown;
    double value;
  };
  const Case cases[] = {
      {"5", 5, 1, "", "5", 5},
      {"5", 5, 1, "2.5", "52.5", 52.5},
      {"0.", 0, 1, "75", "0.75", 0.75},
      {"MONKEY", 3.25, 0, "", "3.250", 3.25},  // no start text: the value with three decimals
      {"MONKEY", 3.75, 1, "", "3", 3},         // a whole number, cut toward zero
  };
  for (const Case& c : cases) {
    CAddRoom box("Enter Length", "Length:", c.caretAtEnd, 0);
    box.m_strStartText = c.startText;
    box.m_dValue = c.startValue;
    QTimer::singleShot(0, &box, [&box, &c] {
      QTest::keyClicks(box.ValueEdit(), c.typed);
      EXPECT_EQ(box.ValueEdit()->text().toStdString(), c.shown);
      box.accept();
    });
    EXPECT_TRUE(box.DoModal(QPoint(10, 10)));
    EXPECT_DOUBLE_EQ(box.m_dValue, c.value) << c.startText << " + " << c.typed;
    EXPECT_EQ(box.windowTitle().toStdString(), "Enter Length");
  }
  // Cancel keeps the start value.
  CAddRoom box("Enter Length", "Length:", 1, 0);
  box.m_dValue = 7;
  box.m_strStartText = "7";
  QTimer::singleShot(0, &box, [&box] { box.reject(); });
  EXPECT_FALSE(box.DoModal(QPoint(10, 10)));
  EXPECT_DOUBLE_EQ(box.m_dValue, 7);
}

TEST(CaptureDialogs, BearingBoxAppliesEveryChangeAndMirrors) {
  std::vector<double> applied;
  bool lastWallsKnown = false;
  CSetBearingDlg box([&applied](double dms) { applied.push_back(dms); },
                     [&lastWallsKnown](double& first, double& second) {
                       first = 0;
                       second = 90;
                       return lastWallsKnown;
                     });
  box.show();
  QLineEdit* edit = box.BearingEdit();
  auto click = [&box](int id) { QTest::mouseClick(static_cast<QPushButton*>(FindControl(&box, id)), Qt::LeftButton); };

  // Typed: a negative bearing turns into the circle as an angle, not as a packed number.
  edit->clear();
  QTest::keyClicks(edit, "-10.3");
  ASSERT_FALSE(applied.empty());
  EXPECT_NEAR(applied.back(), 349.3, 1e-9);
  // A number too large to read as degrees, minutes and seconds is no bearing: nothing applied,
  // nothing mirrored.
  const std::size_t before = applied.size();
  edit->clear();
  QTest::keyClicks(edit, "1e307");
  click(CSetBearingDlg::IDC_MIRROR_HORIZONTALLY);
  for (std::size_t i = before; i < applied.size(); ++i) EXPECT_TRUE(std::isfinite(applied[i])) << applied[i];
  EXPECT_EQ(edit->text().toStdString(), "1e307");

  const struct {
    const char* text;
    int button;
    const char* shown;
  } mirrors[] = {
      {"30.0000", CSetBearingDlg::IDC_MIRROR_HORIZONTALLY, "330.0000"},
      {"30.0000", CSetBearingDlg::IDC_MIRROR_VERTICALLY, "150.0000"},
      {"0.0000", CSetBearingDlg::IDC_MIRROR_VERTICALLY, "180.0000"},
      {"100.3000", CSetBearingDlg::IDC_MIRROR_HORIZONTALLY, "259.3000"},
  };
  for (const auto& m : mirrors) {
    edit->setText(m.text);
    click(m.button);
    EXPECT_EQ(edit->text().trimmed().toStdString(), m.shown) << m.text;
    EXPECT_NEAR(applied.back(), std::stod(m.shown), 1e-9);
  }
  // Mirror Last Wall needs three vertices; after sides of 0 and then 90 it gives 180.
  const std::size_t count = applied.size();
  click(CSetBearingDlg::IDC_MIRROR_LAST_WALL);
  EXPECT_EQ(applied.size(), count);
  lastWallsKnown = true;
  click(CSetBearingDlg::IDC_MIRROR_LAST_WALL);
  EXPECT_EQ(edit->text().trimmed().toStdString(), "180.0000");
}

TEST(CaptureDialogs, NoticeGoesByItselfWithoutHoldingTheProgram) {
  CStartroom* notice = CStartroom::ShowNotice("STARTING ROOM", QPoint(50, 50), Qt::black, Qt::white, 10);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->TextEdit()->text().toStdString(), "STARTING ROOM");
  EXPECT_TRUE(notice->isVisible());
  QSignalSpy gone(notice, &QObject::destroyed);
  EXPECT_TRUE(gone.wait(5000));
}

TEST(CaptureDialogs, CalculatorHandsItsResultToTheCapture) {
  ScriptedPrompts prompts;
  CKOVDoc doc;
  doc.m_pPanPoint = std::make_unique<CPrecisionPoint>();
  FakeViewShell shell;
  CKOVView view(&doc, &shell);
  auto room = std::make_unique<CRoom>(&doc);
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room.get()));
  region->AddVertex(0, 0);
  doc.m_rooms.Add(std::move(room));
  view.m_regions.current = region;

  CCalculator calculator(&view);
  calculator.Display()->setText("3.5");
  calculator.Operand()->setText("1.25");
  calculator.OnAdd();
  EXPECT_EQ(calculator.Display()->text().toStdString(), "4.750   ");
  calculator.OnHalf();
  EXPECT_EQ(calculator.Display()->text().toStdString(), "0.625   ");

  // "< Use Value": nothing before the first vertex, a wall after the last.
  calculator.Display()->setText("2.5");
  view.m_capture.bearing = 90;
  view.StoreModeDirectly(kModeAddingRoom);
  view.StorePromptDirectly(kStepPlaceWallsBefore);
  calculator.OnUseValue();
  EXPECT_EQ(region->m_vertices.GetSize(), 1);
  view.StorePromptDirectly(kStepPlaceWalls);
  calculator.OnUseValue();
  ASSERT_EQ(region->m_vertices.GetSize(), 2);
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(1)->x, 2.5);
  EXPECT_DOUBLE_EQ(region->m_vertices.GetAt(1)->y, 0.0);
  EXPECT_DOUBLE_EQ(region->m_walls.GetLast()->m_dLength, 2.5);
  // A display of nothing or of a negative length does nothing.
  for (const char* text : {"0", "-1", "abc"}) {
    calculator.Display()->setText(text);
    calculator.OnUseValue();
  }
  EXPECT_EQ(region->m_vertices.GetSize(), 2);
}

TEST(CaptureDialogs, ARefusedLengthKeepsTheBoxOpenAndTheValueItHad) {
  ScriptedPrompts prompts;
  CKOVDoc doc;
  FakeViewShell shell;
  CKOVView view(&doc, &shell);
  SetMainView(&view);
  struct Case {
    int units;
    const char* typed;    // typed on after the start "5"
    const char* refusal;  // the message that refuses it
    const char* retyped;  // typed into the "0" left after the refusal
    double value;         // in metres after OK
  };
  const Case cases[] = {
      {CUnits::kFeetAndInches, "a", "You have entered an invalid character", "5.6", 66 * 0.0254},
      {CUnits::kFeetAndInches, ".6.1", "You have entered the value incorrectly", "5.6.1.2", 66.5 * 0.0254},
      {CUnits::kMetres, "e307", "You have entered the value incorrectly", "5.25", 5.25},
      {CUnits::kMetres, "0001", "You have entered the value incorrectly", "10000", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    shell.settings.m_UnitsOfMeasure = c.units;
    CAddRoom box("Enter Length", "Length:", 1, 0);
    box.m_strStartText = "5";
    box.m_dValue = 5;
    const std::string typed = std::string("5") + c.typed;
    // Feet and inches shows what was typed before it reads it.
    if (c.units == CUnits::kFeetAndInches) prompts.Expect(typed);
    prompts.Expect(c.refusal);
    bool stayedOpen = false;
    QTimer::singleShot(0, &box, [&] {
      QTest::keyClicks(box.ValueEdit(), c.typed);
      QTest::keyClick(box.ValueEdit(), Qt::Key_Return);
      // Refused: the box is still there, on "0", with the value it had.
      stayedOpen = box.isVisible();
      EXPECT_EQ(box.ValueEdit()->text().toStdString(), "0");
      EXPECT_DOUBLE_EQ(box.m_dValue, 5);
      if (!stayedOpen) return;
      const std::string retyped = c.retyped;
      if (c.units == CUnits::kFeetAndInches) prompts.Expect(retyped);
      // The "0" is selected: what is typed replaces it.
      QTest::keyClicks(box.ValueEdit(), c.retyped);
      QTest::keyClick(box.ValueEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(box.DoModal(QPoint(10, 10)));
    EXPECT_TRUE(stayedOpen);
    EXPECT_NEAR(box.m_dValue, c.value, 1e-9);
  }
  SetMainView(nullptr);
}

TEST(CaptureDialogs, ABoxNotOpenedByADigitOpensWithItsTextSelected) {
  // The angle of a turn and the plane values start from a value shown with three decimals:
  // typed, "30" replaces it instead of making 0.00030.
  CAddRoom box("Enter Angle:", "Angle(DMS)", 0, 0);
  box.m_dValue = 0;
  QTimer::singleShot(0, &box, [&box] {
    EXPECT_EQ(box.focusWidget(), box.ValueEdit());
    QTest::keyClicks(box.ValueEdit(), "30");
    box.accept();
  });
  EXPECT_TRUE(box.DoModal(QPoint(10, 10)));
  EXPECT_DOUBLE_EQ(box.m_dValue, 30);
}
