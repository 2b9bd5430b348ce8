// The main program of the tests without a window system.

#include <gtest/gtest.h>

#include <clocale>

#include "UnexpectedPrompts.h"

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  InstallUnexpectedPromptsEnvironment();
  return RUN_ALL_TESTS();
}
