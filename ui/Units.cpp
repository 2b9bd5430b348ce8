/*
 * Converts a length between metres, feet-and-inches text, decimal feet and decimal inches, and
 * holds the strict number reader, the length and angle range helpers and the dialog that picks the
 * unit. Convert goes through metres: the source field is turned into metres, and metres into the
 * target field. The caller fills the source field first and, for text output, the denominator. The
 * dialog's combo indexes are the same numbers as the unit codes and the smallest-fraction setting.
 */
#include "ui/Units.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

namespace {

// The feet-and-inches text of a length in metres with the given smallest fraction, or nothing
// when the length is too large to be written in whole steps.
std::optional<std::string> FeetAndInchesText(double metres, int denominator) {
  const bool negative = metres < 0.0;
  const double inches = std::fabs(metres) / CUnits::kMetresPerFoot * 12.0;
  const long long den = denominator >= 1 ? denominator : 1;
  // Round once, half up, to the smallest fraction; feet, inches and the numerator all come from
  // that one rounded length, so a length a hair under a whole inch or foot carries over.
  const double steps = std::floor(inches * static_cast<double>(den) + 0.5);
  // Casting a double outside the range of long long is undefined, so huge and non-finite lengths
  // leave here.
  if (!std::isfinite(steps) || steps > 9.0e18) return std::nullopt;
  const long long total = static_cast<long long>(steps);
  // One metre in eighths: 39.37 inches are 314.96 steps, rounded to 315; that is 39 inches and 3
  // steps, written 3'3-3/8".
  const long long wholeInches = total / den;
  long long numerator = total % den;
  long long reduced = den;
  while (numerator > 0 && numerator % 2 == 0 && reduced % 2 == 0) {
    numerator /= 2;
    reduced /= 2;
  }
  std::string text = FormatC("%lld'%lld", wholeInches / 12, wholeInches % 12);
  if (numerator > 0) text += FormatC("-%lld/%lld\"", numerator, reduced);
  // A length that rounds to nothing is written without a sign.
  if (negative && total > 0) text.insert(text.begin(), '-');
  return text;
}

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// --- CUnits ---------------------------------------------------------------------------------

CUnits::CUnits() = default;
CUnits::~CUnits() = default;

int CUnits::DenominatorForSmallestFraction(int smallestFraction) {
  // Settings outside the range are clamped, so the shift stays between 3 and 6: a setting of 2
  // gives 1 << 5 = 32, and 7 counts as 3.
  if (smallestFraction < 0) smallestFraction = 0;
  if (smallestFraction > 3) smallestFraction = 3;
  return 1 << (smallestFraction + 3);
}

bool CUnits::ParseFeetAndInches(double& metres) const {
  std::string_view text = m_strFeetInches;
  const bool negative = !text.empty() && text.front() == '-';
  // The minus covers the whole length: -5'3 is minus 63 inches, not minus 5 feet plus 3 inches.
  if (negative) text.remove_prefix(1);

  double feet = 0.0;
  double inches = 0.0;
  double fraction = 0.0;
  const size_t footMark = text.find('\'');
  if (footMark != std::string_view::npos && footMark != 0) {
    feet = std::trunc(CStringToDouble(text.substr(0, footMark)));
    const std::string_view rest = text.substr(footMark + 1);
    inches = std::trunc(CStringToDouble(rest));
    const size_t dash = rest.find('-', 1);
    if (dash != std::string_view::npos) {
      const std::string_view part = rest.substr(dash + 1);
      const double numerator = std::trunc(CStringToDouble(part));
      const size_t slash = part.find('/');
      const double denominator =
          std::trunc(CStringToDouble(slash == std::string_view::npos ? part : part.substr(slash + 1)));
      // "5'3-1/" or "5'3-1/0" is not a length: there is no fraction to take.
      if (denominator == 0.0) return false;
      fraction = numerator / denominator;
    }
  }
  // For 5'3-1/2" this is 63.5 inches, or 1.6129 m. Empty text leaves the three parts at zero and
  // reads as 0.
  double value = (inches + 12.0 * feet + fraction) / 12.0 / kFeetPerMetre;
  if (negative) value = -value;
  if (!std::isfinite(value)) return false;
  metres = value;
  return true;
}

int CUnits::Convert(int from, int to) {
  double metres = m_dMeters;
  switch (from) {
    case kFeetAndInches:
      if (!ParseFeetAndInches(metres)) return 0;
      break;
    case kDecimalFeet:
      metres = m_dDecimalFeet / kFeetPerMetre;
      break;
    case kDecimalInches:
      metres = m_dDecimalInches / 12.0 / kFeetPerMetre;
      break;
    default:
      break;
  }
  if (!std::isfinite(metres)) return 0;

  std::optional<std::string> text;
  if (to == kFeetAndInches) {
    text = FeetAndInchesText(metres, m_nDenominator);
    if (!text) return 0;
  }
  // Every return of 0 lies above this line, so a refused conversion leaves all fields as they
  // were. Below it only the target's field is refreshed; the other forms may still hold an earlier
  // length.
  m_dMeters = metres;

  const double sign = metres < 0.0 ? -1.0 : 1.0;
  const double feet = std::fabs(metres) / kMetresPerFoot;
  switch (to) {
    case kFeetAndInches:
      m_strFeetInches = *text;
      break;
    case kDecimalFeet:
      m_dDecimalFeet = sign * feet;
      break;
    case kDecimalInches:
      m_dDecimalInches = sign * feet * 12.0;
      break;
    default:
      break;
  }
  return 1;
}

// --- Number conversions --------------------------------------------------------------------

double CStringToDouble(const QString& text) {
  return CStringToDouble(ToProgram(text));
}

bool ParseNumber(std::string_view text, double& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars takes no leading plus but would accept "inf" and "nan", so the sign is handled
  // above and a digit or point is demanded here, which also refuses "--5".
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return false;
  double v = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // The number must reach the end of the text: "12a" fails, and so does "1e999", which is out of
  // range. The caller's value is then left alone.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

bool IsTypedLengthInRange(double metres) {
  return std::isfinite(metres) && std::fabs(metres) <= kMaxTypedLength;
}

double DmsIntoFullCircle(double dms) {
  if ((dms >= 0.0 && dms < 360.0) || !std::isfinite(dms)) return dms;
  // 370.3000 unpacks to 370.5 degrees, leaves 10.5 and packs to 10.3000. fmod keeps the sign of a
  // negative angle, hence the added turn below.
  double degrees = std::fmod(DmsToDegrees(dms), 360.0);
  if (degrees < 0.0) degrees += 360.0;
  const double packed = DecimalToDms(degrees);
  // Adding 360 to a tiny negative angle can round to exactly 360, which must come back as 0 to
  // stay inside the range.
  return packed >= 360.0 ? packed - 360.0 : packed;
}

// --- CUnitsDlg -----------------------------------------------------------------------------

CUnitsDlg::CUnitsDlg(int unitsOfMeasure, int smallestFraction, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Measuring Units");

  auto* unitsLabel = new QLabel("&Units of Measure", this);
  m_pUnits = new QComboBox(this);
  SetControlId(m_pUnits, kUnitsCombo);
  // The order must follow the enum in CUnits, since the index is stored as the unit code.
  m_pUnits->addItems({"Metric", "Feet and Inches", "Decimal Feet", "Decimal Inches"});
  unitsLabel->setBuddy(m_pUnits);

  m_pFractionLabel = new QLabel("&Denominator of Smallest\n fraction to display", this);
  SetControlId(m_pFractionLabel, kFractionLabel);
  m_pFraction = new QComboBox(this);
  SetControlId(m_pFraction, kFractionCombo);
  m_pFraction->addItems({"1/8", "1/16", "1/32", "1/64"});
  m_pFractionLabel->setBuddy(m_pFraction);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(unitsLabel, 0, 0);
  grid->addWidget(m_pUnits, 0, 1);
  grid->addWidget(m_pFractionLabel, 1, 0);
  grid->addWidget(m_pFraction, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // A stored value outside the lists opens on the first entry.
  m_nUnits = unitsOfMeasure >= 0 && unitsOfMeasure < m_pUnits->count() ? unitsOfMeasure : 0;
  m_nFraction = smallestFraction >= 0 && smallestFraction < m_pFraction->count() ? smallestFraction : 0;
  m_pUnits->setCurrentIndex(m_nUnits);
  m_pFraction->setCurrentIndex(m_nFraction);
  m_strUnits = m_pUnits->currentText();
  m_strFraction = m_pFraction->currentText();
  ShowFractionControls(m_nUnits == CUnits::kFeetAndInches);

  // Connected after the opening entries are set, so those do not reach the handlers; the fields
  // are therefore filled directly above.
  connect(m_pUnits, &QComboBox::currentIndexChanged, this, &CUnitsDlg::OnUnitsChanged);
  connect(m_pFraction, &QComboBox::currentIndexChanged, this, &CUnitsDlg::OnFractionChanged);
}

void CUnitsDlg::ShowFractionControls(bool show) {
  m_pFraction->setVisible(show);
  m_pFractionLabel->setVisible(show);
}

void CUnitsDlg::OnUnitsChanged(int index) {
  // A combo box reports -1 when it has no current entry; the last real choice is then kept.
  if (index < 0) return;
  m_nUnits = index;
  ShowFractionControls(index == CUnits::kFeetAndInches);
  m_strUnits = m_pUnits->itemText(index);
}

void CUnitsDlg::OnFractionChanged(int index) {
  if (index < 0) return;
  // Stored at once, not on OK, so after Cancel the fields can hold choices the user did not
  // accept; the dialog's result tells which.
  m_nFraction = index;
  m_strFraction = m_pFraction->itemText(index);
}
