#pragma once
// The program started inside a test: its own settings, runtime and user folders in a
// temporary folder, no splash, and every prompt scripted.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "app/KOVApp.h"

class AppUnderTest {
 public:
  AppUnderTest();
  ~AppUnderTest();

  // Starts the program with the arguments; false when its start-up refused to go on.
  bool Start(const QStringList& arguments = {"kov"});
  // Ends the program (as its process would).
  void Stop() { app.reset(); }

  TempFolder temp;
  ScriptedPrompts prompts;
  std::unique_ptr<CKOVApp> app;
};

class CSplitterFrame;
class CKOVView;
class CHelpView;

// A test of the program as a surveyor has it: started, with its main window, the plan and the
// left pane at hand.
class ProgramTest : public ::testing::Test, public AppUnderTest {
 protected:
  ProgramTest();

  CSplitterFrame* frame = nullptr;
  CKOVView* view = nullptr;
  CHelpView* left = nullptr;
};
