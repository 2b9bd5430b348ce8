// Writing files whole or not at all, in pieces and on a thread of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/FileIO.h"

namespace {

class FileIOTest : public ::testing::Test {
 protected:
  FileIOTest()
      : folder(std::filesystem::temp_directory_path() /
               ("kov-fileio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(folder);
  }
  ~FileIOTest() override { std::filesystem::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  std::filesystem::path folder;
};

TEST_F(FileIOTest, APieceWiseWriteReplacesTheFileOnlyWhenCommitted) {
  const std::string path = Path("plan.kov");
  WriteFileAtomically(path, "old");
  {
    AtomicFileWriter file(path);
    file.Write("new ");
    file.Write("contents");
    EXPECT_EQ(ReadWholeFile(path), "old");  // nothing replaced on the way
    file.Commit();
  }
  EXPECT_EQ(ReadWholeFile(path), "new contents");
  {
    // Given up before Commit (an exception on the way): the old file stays, no leftovers.
    AtomicFileWriter file(path);
    file.Write("half");
  }
  EXPECT_EQ(ReadWholeFile(path), "new contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"plan.kov"});
  EXPECT_THROW(AtomicFileWriter(Path("missing/plan.kov")), FileException);
}

TEST_F(FileIOTest, AFileTheUserMayNotWriteIsRefusedAndKept) {
  const std::string path = Path("plan.dxf");
  WriteFileAtomically(path, "kept");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  try {
    WriteFileAtomically(path, "replaced");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const FileException& e) {
    EXPECT_EQ(e.GetPath(), path);
  }
  EXPECT_EQ(ReadWholeFile(path), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"plan.dxf"});
  EXPECT_EQ(
      std::filesystem::status(path).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST_F(FileIOTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
  struct Case {
    const char* what;
    std::string target;      // where the link points, as the link holds it
    std::string targetPath;  // that file, from here
    bool exists;
  };
  std::filesystem::create_directories(folder / "plans");
  const Case cases[] = {
      {"a link to a file beside it", "real.dxf", Path("real.dxf"), true},
      {"a relative link into another folder", "plans/other.dxf", Path("plans/other.dxf"), true},
      {"an absolute link", Path("plans/absolute.dxf"), Path("plans/absolute.dxf"), true},
      {"a link to a file not made yet", "plans/new.dxf", Path("plans/new.dxf"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = Path("link.dxf");
    std::filesystem::remove(link);
    std::filesystem::remove(c.targetPath);
    if (c.exists) WriteFileAtomically(c.targetPath, "old");
    std::filesystem::create_symlink(c.target, link);
    WriteFileAtomically(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(std::filesystem::read_symlink(link), c.target);
    EXPECT_EQ(ReadWholeFile(c.targetPath), "new");
  }
  // A link that leads to a link is followed to its end; both links stay.
  std::filesystem::create_symlink("link.dxf", Path("second.dxf"));
  WriteFileAtomically(Path("second.dxf"), "through two");
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(Path("second.dxf"))));
  EXPECT_EQ(ReadWholeFile(Path("plans/new.dxf")), "through two");
  // A loop of links names no file.
  std::filesystem::create_symlink("loop-b", Path("loop-a"));
  std::filesystem::create_symlink("loop-a", Path("loop-b"));
  EXPECT_THROW(WriteFileAtomically(Path("loop-a"), "x"), FileException);
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(Path("loop-a"))));
}

TEST_F(FileIOTest, TheBackgroundWriterWritesOneFileAtATimeAndReportsOnce) {
  std::mutex gate;
  std::unique_lock<std::mutex> held(gate);
  BackgroundFileWriter writer([&gate](const std::string& path, std::string_view bytes) {
    std::lock_guard<std::mutex> wait(gate);
    WriteFileAtomically(path, bytes);
  });
  EXPECT_FALSE(writer.TakeOutcome());  // nothing written yet
  ASSERT_TRUE(writer.Start(Path("1.bak"), "first"));
  EXPECT_TRUE(writer.Busy());
  EXPECT_FALSE(writer.Start(Path("2.bak"), "second"));  // refused, not queued
  EXPECT_FALSE(writer.TakeOutcome());
  held.unlock();
  writer.Wait();
  EXPECT_EQ(writer.TakeOutcome(), std::optional<std::string>(""));
  EXPECT_FALSE(writer.TakeOutcome());  // once
  EXPECT_EQ(ReadWholeFile(Path("1.bak")), "first");
  EXPECT_FALSE(std::filesystem::exists(Path("2.bak")));

  // A failure comes back as its text; the writer takes the next file all the same.
  ASSERT_TRUE(writer.Start(Path("missing/3.bak"), "third"));
  writer.Wait();
  const std::optional<std::string> failed = writer.TakeOutcome();
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->find("missing"), std::string::npos) << *failed;
  ASSERT_TRUE(writer.Start(Path("4.bak"), "fourth"));
  // A writer going away waits for its file.
}

}  // namespace
