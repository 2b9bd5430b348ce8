// Paths and the program's text: a path is the file system's bytes, shown and stored as the
// drawing's 8-bit text.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Paths.h"

TEST(Paths, APathBecomesTheDrawingsTextAndBackAgain) {
  const struct {
    const char* what;
    std::string path;  // as the file system spells it
    std::string text;  // as the drawing holds it (Windows-1252)
  } cases[] = {
      {"plain ASCII", "/plans/House.kov", "/plans/House.kov"},
      {"letters of the code page", "/Pläne/Küche €.kov",
       "/Pl\xE4ne/K\xFC"
       "che \x80.kov"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgramTextFromPath(c.path), c.text) << c.what;
    EXPECT_EQ(PathFromProgramText(c.text), c.path) << c.what;
  }
  // A name another program wrote in an 8-bit code page is no UTF-8: it is kept byte for byte.
  EXPECT_EQ(ProgramTextFromPath("K\xFC"
                                "che.SML"),
            "K\xFC"
            "che.SML");
  EXPECT_EQ(ProgramTextFromPath("cut \xC3"), "cut \xC3");
}
