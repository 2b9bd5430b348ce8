#include "model/Station.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

#include "model/KOVDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

// The blanks that "%lf" and "%s" skip in the C locale.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Scans one line of a control-station file field by field, as "%lf" and "%s" would, but within
// the line's own bounds and with '.' as the decimal point whatever the user's locale.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : m_pos(line.data()), m_end(line.data() + line.size()) {}

  // A number after optional blanks. False, with the value untouched, when none starts here or
  // it is not finite (an overflow, "inf" or "nan" would poison every later computation).
  bool Number(double& value) {
    SkipBlanks();
    const char* start = m_pos;
    // from_chars takes no '+', which a hand-typed file may carry.
    if (start != m_end && *start == '+' && start + 1 != m_end && start[1] != '-' && start[1] != '+') ++start;
    double v = 0.0;
    const auto [next, ec] = std::from_chars(start, m_end, v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v)) return false;
    m_pos = next;
    value = v;
    return true;
  }

  // A literal character; blanks before it are not skipped.
  bool Literal(char c) {
    if (m_pos == m_end || *m_pos != c) return false;
    ++m_pos;
    return true;
  }

  // The next word after optional blanks; false when the line has none left.
  bool Word(std::string& word) {
    SkipBlanks();
    const char* start = m_pos;
    while (m_pos != m_end && !IsBlank(*m_pos)) ++m_pos;
    if (m_pos == start) return false;
    word.assign(start, m_pos);
    return true;
  }

 private:
  void SkipBlanks() {
    while (m_pos != m_end && IsBlank(*m_pos)) ++m_pos;
  }

  const char* m_pos;
  const char* m_end;
};

struct ScannedStation {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double height = 0.0;
  std::string name = "0";
};

// "x,y,z,height,name" when the line has exactly four commas, else "x,y,z,name". Scanning stops
// at the first field that does not match; what was not scanned keeps 0 and the name "0".
ScannedStation ScanStationLine(std::string_view line) {
  ScannedStation s;
  const bool withHeight = std::count(line.begin(), line.end(), ',') == 4;
  double* const numbers[] = {&s.x, &s.y, &s.z, &s.height};
  const int count = withHeight ? 4 : 3;
  LineScanner scan(line);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !scan.Literal(',')) return s;
    if (!scan.Number(*numbers[i])) return s;
  }
  if (!scan.Literal(',')) return s;
  scan.Word(s.name);
  return s;
}

// The lines of a control-station file, up to the first empty line. Lines end in CR LF, LF or
// CR; a last line without a line end is a line too.
std::vector<std::string_view> SplitStationLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    std::size_t next = text.size();
    std::string_view line = text.substr(pos);
    if (end != std::string_view::npos) {
      line = text.substr(pos, end - pos);
      next = end + 1;
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    }
    if (Trim(line).empty()) break;
    lines.push_back(line);
    pos = next;
  }
  return lines;
}

// The decimal integer a name starts with, as atoi reads it; 0 when it starts with none. Held
// far below the limits of the type so that adding an offset cannot overflow.
long long LeadingNumber(const std::string& name) {
  constexpr long long kLimit = LLONG_MAX / 4;
  const char* p = name.data();
  const char* end = p + name.size();
  while (p != end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  long long value = 0;
  const auto [next, ec] = std::from_chars(p, end, value);
  if (next == p) return 0;  // no digit
  if (ec == std::errc::result_out_of_range) value = kLimit;
  value = std::min(value, kLimit);
  return negative ? -value : value;
}

// A number of a station line: three decimals, no fill. This prints exactly what "%-0.3lf"
// prints: without a width, neither '-' nor the '0' flag (void beside '-') changes the text.
std::string Coordinate(double v) {
  return FormatC("%.3f", v);
}

}  // namespace

// --- CStation -------------------------------------------------------------------------------

CStation::CStation(const CPrecisionPoint& position, const std::string& name, double height)
    : m_dHeight(height), m_position(position), m_strName(name) {}

CStation::CStation(const CStation& other)
    : Persistent(), m_dHeight(other.m_dHeight), m_position(other.m_position), m_strName(other.m_strName) {}

void CStation::WriteLine(std::string& out, bool withHeights, const CKOVDoc& doc) const {
  // A station that is both set-up and reference station is written as the set-up station.
  std::string name = m_strName;
  if (name == doc.m_strSetupStation) name = "AT" + name;
  if (name == doc.m_strReferenceStation) name = "RO" + name;

  std::string line = Coordinate(m_position.x) + "," + Coordinate(m_position.y) + "," + Coordinate(m_position.z) + ",";
  if (withHeights) line += Coordinate(m_dHeight) + ",";
  line += name + "\n";
  WriteTextLine(line, out);
}

void CStation::Serialize(Archive& ar) {
  ar.Exchange(m_strName);
  ar.Exchange(m_dHeight);
  m_position.Serialize(ar);
  m_bHighlight = 0;
}

// --- CStationArray --------------------------------------------------------------------------

int CStationArray::FindByName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i)->m_strName == name) return i;
  return -1;
}

std::string CStationArray::NextFreeNumber(int offset) const {
  long long highest = 0;
  for (const CStation* station : *this) highest = std::max(highest, LeadingNumber(station->m_strName));
  return FormatC("%lld", static_cast<long long>(offset) + highest + 1);
}

void CStationArray::Translate(const CPrecisionPoint& vector) {
  for (CStation* station : *this) station->m_position.Offset(vector);
}

void CStationArray::Rotate(const CPrecisionPoint& centre, double angle) {
  for (CStation* station : *this) station->m_position.RotateAbout(centre, angle);
}

std::string CStationArray::WriteStationFile(bool withHeights, const CKOVDoc& doc) const {
  std::string out;
  for (const CStation* station : *this) station->WriteLine(out, withHeights, doc);
  return out;
}

StationFileResult CStationArray::ReadStationFile(std::string_view bytes, CKOVDoc& doc) {
  // A text file holds no zero byte; whatever follows one is not text.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));

  std::vector<std::unique_ptr<CStation>> read;
  std::string setupName;
  std::string referenceName;
  bool namesSetup = false;
  bool namesReference = false;
  for (std::string_view line : SplitStationLines(text)) {
    ScannedStation s = ScanStationLine(line);
    // The prefixes are taken off only where a name is left behind.
    if (s.name.size() > 2 && StartsWith(s.name, "AT")) {
      s.name.erase(0, 2);
      setupName = s.name;
      namesSetup = true;
    }
    if (s.name.size() > 2 && StartsWith(s.name, "RO")) {
      s.name.erase(0, 2);
      referenceName = s.name;
      namesReference = true;
    }
    read.push_back(std::make_unique<CStation>(CPrecisionPoint(s.x, s.y, s.z), s.name, s.height));
  }

  // Each station read is compared with the list as it stands, stations appended from this file
  // included, so that a file naming a station twice does not add it twice.
  StationFileResult result;
  result.read = static_cast<int>(read.size());
  for (std::unique_ptr<CStation>& station : read) {
    const bool duplicate = std::any_of(begin(), end(), [&](const CStation* existing) {
      return existing->m_position.IsSamePosition(station->m_position) || existing->m_strName == station->m_strName;
    });
    if (duplicate) continue;
    Add(std::move(station));
    ++result.appended;
  }

  if (namesSetup) doc.m_strSetupStation = setupName;
  if (namesReference) doc.m_strReferenceStation = referenceName;
  if (doc.m_strSetupStation == "NULL" && result.read > 0 && !IsEmpty()) {
    doc.m_strReferenceStation = GetAt(0)->m_strName;
    doc.m_strSetupStation = GetAt(0)->m_strName;
  }

  ShowMessage(FormatC("%d %s %d", result.appended, " out of a possible ", result.read));
  return result;
}

// --- CStationPlusArray ----------------------------------------------------------------------

void CStationPlusArray::SaveBackup() {
  m_backup.DeleteAllElements();
  for (const CStation* station : *this) m_backup.Add(std::make_unique<CStation>(*station));
}

void CStationPlusArray::RestoreBackup() {
  DeleteAllElements();
  for (const CStation* station : m_backup) Add(std::make_unique<CStation>(*station));
  m_backup.DeleteAllElements();
}

void WriteTextLine(const std::string& text, std::string& out) {
  // The last character (the line feed the caller ended the text with) becomes CR LF.
  if (!text.empty()) out.append(text, 0, text.size() - 1);
  out += "\r\n";
}
