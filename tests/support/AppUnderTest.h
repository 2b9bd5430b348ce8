#pragma once
// The program started inside a test: its own settings, runtime and user folders in a
// temporary folder, no splash, and every prompt scripted.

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
