// The boxes in which a surveyor types a point or a move: "Coordinate" (the point a room starts
// at) and "Translate" (the move of the rooms being transformed). Each opens with its first
// field's text selected, refuses what is not a number as the platform's number fields do, and
// the Coordinate box measures on the key M.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "FakeViewShell.h"
#include "ScriptedPrompts.h"
#include "view/StartRoomDialogs.h"

namespace {

// Runs `script` once the modal box is open, on the box and the field that has its focus.
void WhenOpen(std::function<void(QDialog& box, QLineEdit& field)> script) {
  QTimer::singleShot(0, [script = std::move(script)] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* field = qobject_cast<QLineEdit*>(box->focusWidget());
    if (field == nullptr) {
      ADD_FAILURE() << "The box opened with no field focused";
      box->reject();
      return;
    }
    script(*box, *field);
  });
}

enum class Box { coordinate, translate };

// Opens the box on (0, 0); true after OK with the X it gives back.
bool RunBox(Box kind, double& x) {
  ScriptedModalDialogs dialogs;
  if (kind == Box::coordinate) {
    CoordinateEntry entry;
    const bool ok = dialogs.ModalDialogs::EnterCoordinate(entry);
    x = entry.x;
    return ok;
  }
  MarkerEntry entry;
  entry.kind = 2;
  entry.caption = "Translate";
  const bool ok = dialogs.ModalDialogs::EditMarker(entry);
  x = entry.x;
  return ok;
}

const char* NameOf(Box kind) {
  return kind == Box::coordinate ? "Coordinate" : "Translate";
}

}  // namespace

TEST(EntryBoxes, WhatIsTypedReplacesTheFirstFieldsValue) {
  for (Box kind : {Box::coordinate, Box::translate}) {
    SCOPED_TRACE(NameOf(kind));
    WhenOpen([](QDialog&, QLineEdit& field) {
      EXPECT_EQ(field.text(), "0.000");
      QTest::keyClicks(&field, "1.5");
      QTest::keyClick(&field, Qt::Key_Return);
    });
    double x = 0.0;
    EXPECT_TRUE(RunBox(kind, x));
    // Not 0.0001, as "1.5" typed on behind "0.000" reads.
    EXPECT_DOUBLE_EQ(x, 1.5);
  }
}

TEST(EntryBoxes, WhatIsNoNumberIsRefusedAndTheBoxStaysOpen) {
  ScriptedPrompts prompts;
  const std::string notANumber = "Please enter a number.";
  const std::string outOfRange = "Please enter a number between -100000000 and 100000000.";
  struct Case {
    const char* typed;
    const std::string& refusal;
  };
  const Case cases[] = {{"1,55", notANumber}, {"1.5m", notANumber},  {"", notANumber},
                        {"inf", notANumber},  {"1e308", outOfRange}, {"-2e8", outOfRange}};
  for (Box kind : {Box::coordinate, Box::translate}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(kind)) + " " + c.typed);
      prompts.Expect(c.refusal);
      bool stayedOpen = false;
      WhenOpen([&](QDialog& box, QLineEdit& field) {
        field.setText(c.typed);
        QTest::keyClick(&field, Qt::Key_Return);
        stayedOpen = box.isVisible();
        // The refused field has the focus again, its text selected for typing over.
        EXPECT_TRUE(field.hasSelectedText() || field.text().isEmpty());
        QTest::keyClicks(&field, "1.55");
        QTest::keyClick(&field, Qt::Key_Return);
      });
      double x = 0.0;
      EXPECT_TRUE(RunBox(kind, x));
      EXPECT_TRUE(stayedOpen);
      EXPECT_DOUBLE_EQ(x, 1.55);
    }
  }
}

TEST(EntryBoxes, TheKeyMInTheCoordinateBoxMeasuresWhileAFieldHasTheFocus) {
  ScriptedPrompts prompts;
  CControlPoint box;
  bool measures = true;
  int asked = 0;
  box.m_measure = [&](double& x, double& y) {
    ++asked;
    if (!measures) return false;
    x = 12.34567;
    y = -3.5;
    return true;
  };
  box.DoDataExchange(true);
  box.show();
  QLineEdit* x = box.Field(CControlPoint::IDC_X);
  x->setFocus();
  QTest::keyClick(x, Qt::Key_M);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(x->text(), "12.345");
  EXPECT_EQ(box.Field(CControlPoint::IDC_Y)->text(), "-3.500");
  // Nothing measured (the measuring has said why): the key goes on to the field as usual.
  measures = false;
  x->clear();
  QTest::keyClick(x, Qt::Key_M);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(x->text(), "m");
}
