#include "Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
std::function<void(const QString&)> g_opener;
}

QString HelpFolder() {
  const QString beside = QCoreApplication::applicationDirPath() + "/help";
  if (QFileInfo(beside).isDir()) return beside;
  const QString installed = QCoreApplication::applicationDirPath() + "/../share/kov/help";
  if (QFileInfo(installed).isDir()) return QDir(installed).canonicalPath();
#ifdef KOV_SOURCE_HELP_DIR
  return KOV_SOURCE_HELP_DIR;
#else
  return beside;
#endif
}

bool OpenHelp(const QString& page) {
  const QString path = HelpFolder() + "/" + (page.isEmpty() ? QString("index.html") : page);
  if (!QFileInfo::exists(path)) return false;
  if (g_opener) {
    g_opener(path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetHelpOpener(std::function<void(const QString&)> opener) {
  g_opener = std::move(opener);
}
