// The main program of the GUI tests: one QApplication (offscreen) for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "UnexpectedPrompts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  InstallUnexpectedPromptsEnvironment();
  return RUN_ALL_TESTS();
}
