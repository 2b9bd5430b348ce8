// Writes the seed inputs of the fuzzers (FuzzSeeds.h) into a folder per fuzzer.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "FuzzSeeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds <folder>\n";
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (const FuzzSeed& seed : MakeFuzzSeeds()) {
    std::filesystem::create_directories(root / seed.folder);
    std::ofstream out(root / seed.folder / seed.name, std::ios::binary);
    out << seed.bytes;
    if (!out) {
      std::cerr << "make_seeds: cannot write " << (root / seed.folder / seed.name) << "\n";
      return 1;
    }
  }
  return 0;
}
