// Writes the starter library's .SML files into the folder named on the command line; run by
// the build so that the program finds them beside it and the install ships them.

#include <cstdio>
#include <exception>

#include "library/StarterSymbols.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "kov_make_starter_symbols");
    return 2;
  }
  try {
    WriteStarterSymbols(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
