// KOV: floor plans captured on site, in real time.

#include <QApplication>
#include <QTimer>
#include <clocale>

#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/core/Memory.h"

int main(int argc, char** argv) {
  TuneAllocator();
  QApplication application(argc, argv);
  QApplication::setOrganizationName("KOV Software");
  QApplication::setApplicationName("KOV");
  // Numbers in files, settings and instrument words use '.', whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  CKOVApp app;
  if (qEnvironmentVariableIsSet("KOV_NO_SPLASH")) CKOVApp::SetSplashMilliseconds(0);
  if (!app.InitInstance(QApplication::arguments())) return app.ExitInstance() == 0 ? 1 : 1;
  // A picture of the main window, for the documentation: KOV_SCREENSHOT=file.png.
  const QString screenshot = qEnvironmentVariable("KOV_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    // Without a window manager a window is not maximised: give it a screen's size.
    app.MainFrame()->resize(1400, 860);
    QTimer::singleShot(2500, [&app, screenshot] {
      app.MainFrame()->grab().save(screenshot);
      app.Document()->SetModifiedFlag(false);
      QApplication::quit();
    });
  }
  const int code = QApplication::exec();
  app.ExitInstance();
  return code;
}
