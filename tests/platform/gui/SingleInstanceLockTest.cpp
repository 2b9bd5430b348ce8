// The single-instance lock: every running instance holds it, so that any later one sees another
// running for as long as one of them does.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "TempFolder.h"
#include "platform/core/FileIO.h"
#include "platform/gui/SingleInstanceLock.h"

namespace {

QString Folder(const TempFolder& temp, const std::string& name) {
  return QString::fromStdString(temp.Path(name));
}

}  // namespace

TEST(SingleInstanceLockTest, AnotherInstanceIsSeenWhileAnyInstanceRuns) {
  TempFolder temp;
  const QString run = Folder(temp, "run");  // made when missing
  auto first = std::make_unique<SingleInstanceLock>(run);
  EXPECT_FALSE(first->AlreadyRunning());
  auto second = std::make_unique<SingleInstanceLock>(run);
  EXPECT_TRUE(second->AlreadyRunning());

  // The first ends; the second still runs and holds the lock.
  first.reset();
  EXPECT_TRUE(SingleInstanceLock(run).AlreadyRunning());
  second.reset();
  EXPECT_FALSE(SingleInstanceLock(run).AlreadyRunning());

  // Another folder is another user's session.
  SingleInstanceLock here(run);
  EXPECT_FALSE(SingleInstanceLock(Folder(temp, "elsewhere")).AlreadyRunning());
}

TEST(SingleInstanceLockTest, WithoutALockFileTheInstanceRunsAlone) {
  TempFolder temp;
  // A file where the folder should be: no lock file can be made in it.
  WriteFileAtomically(temp.Path("run"), "not a folder");
  const QString run = Folder(temp, "run");
  SingleInstanceLock first(run);
  SingleInstanceLock second(run);
  EXPECT_FALSE(first.AlreadyRunning());
  EXPECT_FALSE(second.AlreadyRunning());
}
