#pragma once
// A lock held while an instance of the program runs, released when the process ends however it
// ends (a crash included): the running instance's stand-in for a named mutex.

#include <QString>

class SingleInstanceLock {
 public:
  // Takes the lock file "KOVPlantora.lock" in the folder (the user's runtime folder when empty).
  explicit SingleInstanceLock(const QString& folder = {});
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Whether another running instance holds the lock.
  bool AlreadyRunning() const { return m_bOtherInstance; }

 private:
  int m_fd = -1;
  bool m_bOtherInstance = false;
};
