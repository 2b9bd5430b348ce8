// Replays every input the fuzzers once failed on (kept under tests/data/fuzz-crashes).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzInputs.h"

TEST(FuzzRegression, KeptInputsAreReadOrRefusedCleanly) {
  const std::filesystem::path root = std::filesystem::path(KOV_TEST_DATA_DIR) / "fuzz-crashes";
  struct Kind {
    const char* folder;
    void (*feed)(std::string_view);
  };
  const Kind kinds[] = {
      {"document", FeedDocument}, {"symbol", FeedSymbolFile}, {"layers", FeedLayerFile}, {"stations", FeedStationFile}};
  for (const Kind& kind : kinds) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / kind.folder, ec)) {
      if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      kind.feed(bytes.str());
    }
  }
}
