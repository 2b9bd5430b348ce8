// Fuzzer of the undo snapshot's restore: see FuzzInputs.h.

#include "FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FeedUndoSnapshot(FuzzBytes(data, size));
  return 0;
}
