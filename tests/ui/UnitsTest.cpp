// Lengths between metres and feet and inches, the number conversion of typed values, and the
// "Measuring Units" dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <cmath>

#include "ui/Units.h"

namespace {

std::string Format(double metres, int denominator) {
  CUnits units;
  units.m_nDenominator = denominator;
  units.m_dMeters = metres;
  EXPECT_EQ(units.Convert(CUnits::kMetres, CUnits::kFeetAndInches), 1);
  EXPECT_EQ(units.m_nDenominator, denominator);  // the reduced denominator is not kept
  return units.m_strFeetInches;
}

}  // namespace

TEST(Units, FormatsFeetAndInchesRoundingTheLengthOnce) {
  struct Case {
    double metres;
    int denominator;
    const char* text;
  };
  const Case cases[] = {
      {1.6002, 8, "5'3"},
      {1.6129, 8, "5'3-1/2\""},  // 4/8 reduced
      {1.6033, 8, "5'3-1/8\""},
      {1.60655, 8, "5'3-1/4\""},  // 2/8 reduced
      {1.6017875, 16, "5'3-1/16\""},
      {1.6129, 64, "5'3-1/2\""},
      {0.3302, 8, "1'1"},       // exactly 13 inches, a hair under in binary
      {0.329946, 8, "1'1"},     // the fraction fills the inch: on to the next one
      {1.8287, 8, "6'0"},       // just under six feet: never 5'12
      {-0.2, 8, "-0'7-7/8\""},  // the sign in front of everything
      {0.0, 8, "0'0"},
      {-0.0001, 8, "0'0"},  // rounds to nothing: no sign
      {3.6576, 8, "12'0"},
      {1.62, 1, "5'4"},  // whole inches only
      {1.62, 0, "5'4"},  // no denominator: whole inches, never a division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.metres << " m, 1/" << c.denominator);
    EXPECT_EQ(Format(c.metres, c.denominator), c.text);
  }
}

TEST(Units, FormattingAndParsingAgreeWithinHalfAStep) {
  for (const int denominator : {8, 16, 32, 64}) {
    for (double metres = -4.0; metres < 4.0; metres += 0.0137) {
      CUnits units;
      units.m_nDenominator = denominator;
      units.m_dMeters = metres;
      ASSERT_EQ(units.Convert(CUnits::kMetres, CUnits::kFeetAndInches), 1);
      CUnits back;
      back.m_strFeetInches = units.m_strFeetInches;
      ASSERT_EQ(back.Convert(CUnits::kFeetAndInches, CUnits::kMetres), 1) << units.m_strFeetInches;
      EXPECT_NEAR(back.m_dMeters, metres, 0.0254 / denominator / 2 + 1e-9) << units.m_strFeetInches;
    }
  }
}

TEST(Units, ParsesFeetAndInchesText) {
  struct Case {
    const char* text;
    double metres;
  };
  const Case cases[] = {
      {"5'3-1/2\"", 1.6129}, {"5'3", 1.6002}, {"-0'7-7/8\"", -0.2},
      {"12'", 3.6576},       {"63", 0.0},  // no foot mark: no length
      {"'3", 0.0},                         // the foot mark first: no length
      {"5'3-4", 1.6256},                   // no slash: the number is its own denominator
      {"abc", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CUnits units;
    units.m_dMeters = 99.0;
    units.m_strFeetInches = c.text;
    EXPECT_EQ(units.Convert(CUnits::kFeetAndInches, CUnits::kMetres), 1);
    EXPECT_NEAR(units.m_dMeters, c.metres, 0.0001);
  }
}

TEST(Units, AFractionWithoutADenominatorIsRefusedAndLeavesTheLength) {
  for (const char* text : {"5'3-1/0\"", "5'3-1/", "5'3-", "5'3-0", "5'3-1/x\""}) {
    SCOPED_TRACE(text);
    CUnits units;
    units.m_dMeters = 2.5;
    units.m_strFeetInches = text;
    EXPECT_EQ(units.Convert(CUnits::kFeetAndInches, CUnits::kMetres), 0);
    EXPECT_EQ(units.m_dMeters, 2.5);
    EXPECT_EQ(units.Convert(CUnits::kFeetAndInches, CUnits::kFeetAndInches), 0);
    EXPECT_EQ(units.m_strFeetInches, text);
  }
}

TEST(Units, DecimalFeetAndInchesKeepTheSign) {
  CUnits units;
  units.m_dMeters = -0.3048;
  EXPECT_EQ(units.Convert(CUnits::kMetres, CUnits::kDecimalFeet), 1);
  EXPECT_NEAR(units.m_dDecimalFeet, -1.0, 1e-12);
  EXPECT_EQ(units.Convert(CUnits::kMetres, CUnits::kDecimalInches), 1);
  EXPECT_NEAR(units.m_dDecimalInches, -12.0, 1e-12);

  units.m_dDecimalFeet = 10.0;
  EXPECT_EQ(units.Convert(CUnits::kDecimalFeet, CUnits::kMetres), 1);
  EXPECT_NEAR(units.m_dMeters, 3.048, 1e-12);
  units.m_dDecimalInches = 6.0;
  EXPECT_EQ(units.Convert(CUnits::kDecimalInches, CUnits::kFeetAndInches), 1);
  EXPECT_EQ(units.m_strFeetInches, "0'6");

  // A length that is not a number is no length: nothing is written.
  units.m_dDecimalFeet = std::nan("");
  EXPECT_EQ(units.Convert(CUnits::kDecimalFeet, CUnits::kFeetAndInches), 0);
  EXPECT_EQ(units.m_strFeetInches, "0'6");
  EXPECT_NEAR(units.m_dMeters, 0.1524, 1e-12);
}

TEST(Units, TheDenominatorFollowsTheSmallestFractionSetting) {
  const int expected[] = {8, 16, 32, 64};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CUnits::DenominatorForSmallestFraction(i), expected[i]);
}

TEST(NumberConversion, ReadsTheLeadingNumberWithAPointWhateverTheLocale) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.5", 1.5},    {"  -2.25abc", -2.25}, {"+3", 3.0},  {".5", 0.5},
      {"1e3", 1000.0}, {"1,5", 1.0},          {"abc", 0.0}, {"", 0.0},
      {"-", 0.0},      {"inf", 0.0},          {"nan", 0.0}, {"1e999", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CStringToDouble(std::string(c.text)), c.value);
    EXPECT_EQ(CStringToDouble(QString(c.text)), c.value);
  }
}

TEST(NumberConversion, ParseNumberWantsTheWholeText) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"2.5", true, 2.5}, {" 2.5 ", true, 2.5}, {"-1", true, -1.0},  {"2.5x", false, 0},
      {"", false, 0},     {"abc", false, 0},    {"1e999", false, 0}, {"inf", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0.0;
    EXPECT_EQ(ParseNumber(c.text, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(UnitsDialog, TheFractionChoiceShowsOnlyForFeetAndInches) {
  CUnitsDlg dialog(CUnits::kFeetAndInches, 2);
  EXPECT_EQ(dialog.UnitsCombo()->currentText(), "Feet and Inches");
  EXPECT_EQ(dialog.FractionCombo()->currentText(), "1/32");
  EXPECT_FALSE(dialog.FractionCombo()->isHidden());
  EXPECT_FALSE(dialog.FractionLabel()->isHidden());

  dialog.UnitsCombo()->setCurrentIndex(2);
  EXPECT_EQ(dialog.m_nUnits, 2);
  EXPECT_EQ(dialog.m_strUnits, "Decimal Feet");
  EXPECT_TRUE(dialog.FractionCombo()->isHidden());
  EXPECT_TRUE(dialog.FractionLabel()->isHidden());

  dialog.UnitsCombo()->setCurrentIndex(1);
  dialog.FractionCombo()->setCurrentIndex(3);
  EXPECT_EQ(dialog.m_nFraction, 3);
  EXPECT_FALSE(dialog.FractionCombo()->isHidden());

  // Stored again as 2, the next dialog opens on it.
  CUnitsDlg next(2, 3);
  EXPECT_EQ(next.UnitsCombo()->currentText(), "Decimal Feet");
  EXPECT_TRUE(next.FractionCombo()->isHidden());

  // A stored value outside the lists opens on the first entries.
  CUnitsDlg odd(7, -1);
  EXPECT_EQ(odd.m_nUnits, 0);
  EXPECT_EQ(odd.m_nFraction, 0);
}
