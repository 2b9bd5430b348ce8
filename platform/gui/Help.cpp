#include "Help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include "HelpWindow.h"

namespace {

std::function<bool(const QString&)> g_opener;
QString g_folder;
QPointer<HelpWindow> g_window;

// Hands the page to the desktop; false when no browser took it (none is set up, or there is
// no desktop to ask).
bool OpenInBrowser(const QString& path) {
  if (g_opener) return g_opener(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenInHelpWindow(const QString& path) {
  if (g_window.isNull()) {
    // Owned by the window help was asked from, so that it goes when the program's window goes.
    QWidget* owner = QApplication::activeWindow();
    while (owner != nullptr && owner->parentWidget() != nullptr) owner = owner->parentWidget()->window();
    g_window = new HelpWindow(owner);
  }
  g_window->ShowPage(path);
  g_window->show();
  g_window->raise();
  g_window->activateWindow();
}

}  // namespace

QString HelpFolder() {
  if (!g_folder.isEmpty()) return g_folder;
  // Beside the program (a build), installed beside its "bin" folder, or (tests run from the
  // build tree) in the sources.
  const QString beside = QCoreApplication::applicationDirPath() + "/help";
  QStringList candidates{beside, QCoreApplication::applicationDirPath() + "/../share/kov/help"};
#ifdef KOV_SOURCE_HELP_DIR
  candidates << QString(KOV_SOURCE_HELP_DIR);
#endif
  for (const QString& folder : candidates)
    if (QFileInfo(folder).isDir()) return QDir(folder).canonicalPath();
  // Where the pages belong, for the message that they are missing.
  return beside;
}

void SetHelpFolder(const QString& folder) {
  g_folder = folder;
}

bool OpenHelp(const QString& page) {
  const QString path = HelpFolder() + "/" + (page.isEmpty() ? QString("index.html") : page);
  if (!QFileInfo(path).isFile()) return false;
  if (!OpenInBrowser(path)) OpenInHelpWindow(path);
  return true;
}

void SetHelpOpener(std::function<bool(const QString&)> opener) {
  g_opener = std::move(opener);
}

HelpWindow* CurrentHelpWindow() {
  return g_window.data();
}
