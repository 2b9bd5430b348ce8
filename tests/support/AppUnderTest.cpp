/*
 * Runs the program inside a test against a temporary folder: the constructor redirects the runtime
 * and settings folders, which must happen before Start builds the application.
 */
#include "AppUnderTest.h"

#include "app/SplitterFrame.h"
#include "platform/gui/Settings.h"

AppUnderTest::AppUnderTest() {
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(temp.Path("run")));
  Settings::UseFolder(QString::fromStdString(temp.Path("config")));
  CKOVApp::SetSplashMilliseconds(0);
}

AppUnderTest::~AppUnderTest() {
  // The program ends first, while its settings still point into the temporary folder.
  app.reset();
  Settings::UseFolder({});
}

bool AppUnderTest::Start(const QStringList& arguments) {
  app = std::make_unique<CKOVApp>();
  return app->InitInstance(arguments);
}

ProgramTest::ProgramTest() {
  EXPECT_TRUE(Start());
  if (!app) return;
  frame = app->MainFrame();
  // A refused start leaves app set, so the frame needs its own test.
  if (frame == nullptr) return;
  view = frame->View();
  left = frame->HelpView();
}
