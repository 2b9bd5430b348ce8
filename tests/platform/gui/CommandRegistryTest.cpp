// The command registry: commands run through it, and the enabled and checked states follow the
// program's state once after each burst of events, then the program goes idle.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/gui/CommandRegistry.h"
#include "platform/gui/Messages.h"

namespace {

constexpr int kRun = 100;
constexpr int kFollows = 101;

class CommandRegistryTest : public ::testing::Test {
 protected:
  CommandRegistryTest() {
    commands.Define(kRun, "Run", [this] { ++runs; });
    // A command whose state follows a flag, shown on a button, so that a change of state makes
    // the button repaint: the events of that repaint must not ask for another refresh.
    commands.Define(
        kFollows, "Follows", [] {}, [this](CommandState& state) { state.enabled = enabled; });
    button.setDefaultAction(commands.ActionFor(kFollows));
    button.show();
    QObject::connect(&commands, &CommandRegistry::refreshed, [this] { ++refreshes; });
    commands.RefreshAfterEveryEvent();
    RefreshesWhileIdle(50);  // the button's own showing settles
    refreshes = 0;
  }

  // Runs the event loop, with nothing else to do, for the time given, and returns how often the
  // states were refreshed in that time. (The tick that ends the run asks for a refresh of its
  // own; that one runs before this returns and is not counted.)
  int RefreshesWhileIdle(int milliseconds) {
    const int before = refreshes;
    int during = 0;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, [&] {
      during = refreshes - before;
      loop.quit();
    });
    loop.exec();
    QCoreApplication::processEvents();
    return during;
  }

  void PostKey() {
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
  }

  CommandRegistry commands;
  QToolButton button;
  bool enabled = true;
  int runs = 0;
  int refreshes = 0;
};

}  // namespace

TEST_F(CommandRegistryTest, ACommandRefreshesOnceAndThenTheLoopGoesIdle) {
  commands.ActionFor(kRun)->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(refreshes, 1);  // at once, so that the states are right when the command returns
  EXPECT_EQ(RefreshesWhileIdle(300), 0);
}

TEST_F(CommandRegistryTest, ACommandRunFromAnEventRefreshesABoundedNumberOfTimes) {
  // A shortcut: the command runs inside the delivery of an event, which asks for a refresh too.
  QTimer::singleShot(0, [this] { commands.Execute(kRun); });
  EXPECT_LE(RefreshesWhileIdle(300), 2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(RefreshesWhileIdle(300), 0);
}

TEST_F(CommandRegistryTest, WhatCanChangeTheStateRefreshesOnceAndTheStateFollows) {
  QTimer tick;
  tick.setSingleShot(true);
  const struct {
    const char* what;
    std::function<void()> happen;
  } events[] = {
      {"key", [this] { PostKey(); }},
      {"timer", [&tick] { tick.start(10); }},
      {"single shot", [] { QTimer::singleShot(10, [] {}); }},
      {"posted message", [this] { PostMessageTo(&button, WM_USER + 1, 0, 0); }},
  };
  for (const auto& e : events) {
    for (bool state : {false, true}) {
      enabled = state;
      e.happen();
      // Once: the repaint of the button whose state changed asks for no other.
      EXPECT_EQ(RefreshesWhileIdle(100), 1) << e.what << " " << state;
      EXPECT_EQ(button.isEnabled(), state) << e.what;
    }
  }
}

TEST_F(CommandRegistryTest, ADisabledCommandDoesNotRun) {
  enabled = false;
  commands.Refresh();
  EXPECT_FALSE(commands.Execute(kFollows));
  EXPECT_FALSE(commands.ActionFor(kFollows)->isEnabled());
  EXPECT_FALSE(commands.Execute(999));  // not defined
  EXPECT_FALSE(commands.StateOf(999).enabled);
}
