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
