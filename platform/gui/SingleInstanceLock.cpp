#include "SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  const QByteArray path = QFile::encodeName(dir + "/KOVPlantora.lock");
  m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) return;  // no lock to be had: behave as the only instance
  // Every running instance holds the file shared; an exclusive lock is had only when no other
  // instance holds it. The system drops the locks of a process that ends, however it ends.
  if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) m_bOtherInstance = true;
  ::flock(m_fd, LOCK_SH);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}
