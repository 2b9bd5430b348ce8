// Fuzzer of the reference reader: see FuzzInputs.h.

#include "FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FeedXref(FuzzBytes(data, size));
  return 0;
}
