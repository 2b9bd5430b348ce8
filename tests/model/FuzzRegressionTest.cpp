// Replays, for every fuzzer, its seed inputs and every input it once failed on (kept under
// tests/data/fuzz-crashes/<folder>).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzInputs.h"
#include "fuzz/FuzzSeeds.h"

TEST(FuzzRegression, SeedsAreReadWholeAndKeptInputsAreReadOrRefusedCleanly) {
  const std::filesystem::path root = std::filesystem::path(KOV_TEST_DATA_DIR) / "fuzz-crashes";
  const std::vector<FuzzSeed> seeds = MakeFuzzSeeds();
  for (const FuzzTarget& target : kFuzzTargets) {
    SCOPED_TRACE(target.folder);
    int inputs = 0;
    for (const FuzzSeed& seed : seeds) {
      if (seed.folder != target.folder) continue;
      SCOPED_TRACE(seed.name);
      EXPECT_TRUE(target.feed(seed.bytes));
      ++inputs;
    }
    // Every fuzzer keeps its folder, so that a failure found later has its place.
    const std::filesystem::path kept = root / target.folder;
    EXPECT_TRUE(std::filesystem::is_directory(kept)) << kept;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kept, ec)) {
      if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      target.feed(bytes.str());
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << "nothing to replay";
  }
}
