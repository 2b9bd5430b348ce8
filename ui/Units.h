#pragma once
// Lengths are kept in metres everywhere; the user may see and type them in feet and inches.
// CUnits converts one length between metres and the imperial forms and writes or reads the
// feet-and-inches text ("5'3-1/2\"": feet, foot mark, whole inches, then a reduced fraction and
// the inch mark when one remains). CUnitsDlg chooses the unit system and the smallest fraction.
// CStringToDouble reads a number the way typed values and stored texts are read: '.' is the
// decimal point whatever the user's locale.

#include <QDialog>
#include <QString>
#include <string>
#include <string_view>

#include "model/Geometry.h"
#include "platform/core/Text.h"

class QComboBox;
class QLabel;

class CUnits {
 public:
  // Unit systems as numbered by the setting "Units Of Measure".
  enum { kMetres = 0, kFeetAndInches = 1, kDecimalFeet = 2, kDecimalInches = 3 };

  static constexpr double kFeetPerMetre = 3.2808398950131235;
  static constexpr double kMetresPerFoot = 0.3048;

  CUnits();
  virtual ~CUnits();

  // Reads the field of `from` (none for metres: the metres field is the source), writes the
  // metres field, then writes the field of `to` (nothing for metres). Returns 1; returns 0 when
  // the source is not a valid length (a feet-and-inches text whose fraction has a zero or
  // missing denominator, or a length that is not a finite number): then nothing is written.
  int Convert(int from, int to);

  // The denominator for the setting "Smallest Fraction" (0 to 3): 8, 16, 32 or 64.
  static int DenominatorForSmallestFraction(int smallestFraction);

  int m_nDenominator = 8;         // smallest fraction of an inch
  double m_dDecimalInches = 0.0;  // the length in inches
  double m_dDecimalFeet = 0.0;    // the length in feet
  std::string m_strFeetInches;    // the length as feet-and-inches text
  double m_dMeters = 0.0;         // the length in metres

 private:
  bool ParseFeetAndInches(double& metres) const;
  bool FormatFeetAndInches(double metres);
};

// CStringToDouble of 8-bit text is in platform/core/Text.h; this one reads a field's text.
double CStringToDouble(const QString& text);

// DecimalToDms and DmsToDegrees, the packed-angle conversions, are in model/Geometry.h.
// A dd.mmss angle brought into [0, 360). Values already there are returned unchanged; others
// turn whole circles in degrees, since adding 360 to the packed form would misread its minutes
// (-10.3000 is 349.3000, not 349.7000).
double DmsIntoFullCircle(double dms);

// True when the whole text (blanks around it allowed) is one finite number; the number in `value`.
bool ParseNumber(std::string_view text, double& value);

// The largest typed length, in metres: no wall, building or walk between buildings comes near
// 10 km, so a longer one is a slip of the keys, refused before it becomes a wall.
inline constexpr double kMaxTypedLength = 10000.0;
// The largest typed coordinate or move, in metres: beyond the eastings and northings of every
// national grid, and far inside what the plan's arithmetic carries without overflowing.
inline constexpr double kMaxTypedCoordinate = 1.0e8;
// A typed length the capture takes: finite and no longer than kMaxTypedLength either way.
bool IsTypedLengthInRange(double metres);

// The "Measuring Units" dialog: the unit system and, for feet and inches, the smallest fraction.
class CUnitsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 201;
  enum { kUnitsCombo = 1059, kFractionCombo = 1061, kFractionLabel = 1173 };

  // Opens on the given unit system and smallest fraction (the application's settings).
  CUnitsDlg(int unitsOfMeasure, int smallestFraction, QWidget* parent = nullptr);

  QComboBox* UnitsCombo() const { return m_pUnits; }
  QComboBox* FractionCombo() const { return m_pFraction; }
  QLabel* FractionLabel() const { return m_pFractionLabel; }

  int m_nUnits = 0;     // the chosen unit system
  int m_nFraction = 0;  // the chosen smallest-fraction index
  QString m_strUnits;
  QString m_strFraction;

 private:
  void OnUnitsChanged(int index);
  void OnFractionChanged(int index);
  void ShowFractionControls(bool show);

  QComboBox* m_pUnits = nullptr;
  QComboBox* m_pFraction = nullptr;
  QLabel* m_pFractionLabel = nullptr;
};
