// KOV: floor plans captured on site, in real time.

#include <QApplication>
#include <clocale>

#include "app/KOVApp.h"
#include "app/SplitterFrame.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName("KOV Software");
  QApplication::setApplicationName("KOV");
  // Numbers in files, settings and instrument words use '.', whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  CKOVApp app;
  if (qEnvironmentVariableIsSet("KOV_NO_SPLASH")) CKOVApp::SetSplashMilliseconds(0);
  if (!app.InitInstance(QApplication::arguments())) return app.ExitInstance() == 0 ? 1 : 1;
  const int code = QApplication::exec();
  app.ExitInstance();
  return code;
}
