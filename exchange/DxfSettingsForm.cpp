/*
 * Moves DXF export settings between the document, the user's stored values, the text of the boxes
 * and the structure the writer reads. FieldsFromDocument fills the box; once confirmed,
 * FieldsToDocument stores the fields and ExportSettingsFrom joins them with the registry values
 * for the writer. Attribute and beam settings have read and write pairs of their own. The
 * typed-value checks change their output argument only on success, so a refused entry leaves the
 * caller's old value in place.
 */
#include "exchange/DxfSettingsForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/KOVDoc.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

namespace {

// Compares plain characters instead of calling std::isspace, which depends on the locale and is
// undefined for negative char values.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text and must not outlive it; text made only of blanks
// comes back empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// --- Room block name ---------------------------------------------------------------------

std::string ProposeRoomBlockName(const std::string& storedName, const std::string& documentPath) {
  // A stored name is returned as it stands: the cut at the dot and the 12-character limit apply
  // only to names made from a path.
  if (!storedName.empty()) return storedName;
  if (documentPath.empty()) return "A";
  // Drawings named on either system: the file name follows the last separator of either kind.
  const std::size_t slash = documentPath.find_last_of("/\\");
  // The file system's name becomes the drawing's text before it is cut to characters.
  const std::string fileName =
      ProgramTextFromPath(slash == std::string::npos ? documentPath : documentPath.substr(slash + 1));
  // The first dot counts, not the last, so "plan.v2.x" proposes "plan".
  const std::size_t dot = fileName.find('.');
  if (dot == std::string::npos) return {};
  // The shorter of the two lengths wins: "GroundFloorEast.x" has its dot at 15 and is cut to
  // "GroundFloorE".
  return fileName.substr(0, std::min<std::size_t>(dot, kRoomBlockNameMaxChars));
}

std::string RoomBlockNameForWriter(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// --- Attribute block name preview --------------------------------------------------------

bool AttributePreview(const std::string& prefix, int digits, std::string& preview) {
  // Must come before the cast below, where a negative count would turn into an enormous length.
  // Zero passes and previews the bare prefix.
  if (digits < 0 || digits > kMaxNumberDigits) return false;
  preview = prefix + std::string(static_cast<std::size_t>(digits), '0');
  return true;
}

int DigitCountOnOpening(int digits) {
  return digits < kMinNumberDigits || digits > kMaxNumberDigits ? 5 : digits;
}

// --- Text sizes and their spins ------------------------------------------------------------

int TextSizeSpinPosition(double size) {
  // Catches NaN and infinities first: NaN would pass through the clamp, and converting it to int
  // is undefined.
  if (!std::isfinite(size)) return kTextSizeSpinLow;
  // A size kept as a float (0.35f is 0.3499999...) would otherwise land one step low; the
  // allowance is far below a step.
  const double scaled = std::trunc(size * 20.0 + 1e-6);
  // Clamping happens while the value is still a double, so a huge size cannot overflow the int.
  // 0.35f gives 7, 0.01 gives 1 and 9.0 gives 100.
  return static_cast<int>(std::clamp(scaled, double{kTextSizeSpinLow}, double{kTextSizeSpinHigh}));
}

std::string TextSizeSpinText(int position) {
  // Dividing by 20.0 keeps the fraction: position 7 gives "0.35", where an integer division would
  // give 0.
  return FormatC("%4.2f", position / 20.0);
}

// --- Typed values ----------------------------------------------------------------------------

std::string NumberRangeMessage(double low, double high) {
  return FormatC("Enter a number between %g and %g.", low, high);
}

std::string MaxCharsMessage(int count) {
  return FormatC("Enter no more than %d characters.", count);
}

namespace {

// The text without its blanks and its one leading sign; whether that sign was a minus.
bool TakeSign(std::string_view& text) {
  text = TrimBlanks(text);
  bool negative = false;
  // Takes one sign and does not trim again, so "- 5" leaves " 5" and "+-5" leaves "-5"; both
  // callers then refuse the text because it does not start with a digit.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return negative;
}

}  // namespace

bool ReadNumberText(std::string_view text, double& value) {
  const bool negative = TakeSign(text);
  // Only digits or a point may start the number: no "inf", "nan" or a second sign.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return false;
  double v = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // The whole text must be used up, which refuses "1.5m" and "1,5". An exponent is accepted, so
  // "1e2" reads as 100, while "1e999" is out of range and refused.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

bool ReadIntegerText(std::string_view text, int& value) {
  const bool negative = TakeSign(text);
  if (text.empty() || !IsDigit(text.front())) return false;
  // Read into a wider type because the sign is already gone: for "-2147483648" the magnitude
  // 2147483648 does not fit an int, though the negated value does.
  long long v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(v);
  return true;
}

std::string CheckTextSize(std::string_view text, double& value) {
  double v = 0.0;
  if (!ReadNumberText(text, v)) return kEnterNumberMessage;
  // Both limits are accepted themselves. NaN cannot slip past these comparisons, since
  // ReadNumberText has already refused it.
  if (v < kMinTextSize || v > kMaxTextSize) return NumberRangeMessage(kMinTextSize, kMaxTextSize);
  value = v;
  return {};
}

std::string FloatFieldText(float value) {
  // Six significant digits hide the float's rounding: 0.35f shows as "0.35", not 0.349999994.
  return FormatC("%.6g", static_cast<double>(value));
}

std::string DoubleFieldText(double value) {
  // Fifteen digits are as many as a double holds for certain, so 0.1 shows as "0.1"; seventeen
  // would show 0.10000000000000001.
  return FormatC("%.15g", value);
}

// --- Copies between the document, the registry and the writer ----------------------------

DxfSettingsFields FieldsFromDocument(const CKOVDoc& doc) {
  DxfSettingsFields fields;
  fields.ceilingTextSize = doc.m_fCeilingTextSize;
  fields.floorLevelTextSize = doc.m_fFloorTextSize;
  fields.walls3D = doc.m_b3DWalls;
  fields.roomAreas = doc.m_bRoomAreas;
  fields.useSymbolDxfSettings = doc.m_bSymbolSettings;
  fields.reduceCeilingToFloor = doc.m_bReduceCeilingToFloor;
  fields.attrPolylineWithRoom = doc.m_bIncludePolyline;
  fields.roomAsBlock = 1;
  fields.roomBlockName = ProposeRoomBlockName(doc.m_strRoomBlockName, doc.GetPathName());
  return fields;
}

// Leaves out two fields: roomAsBlock has no place in the document here, and attrPolylineWithRoom
// goes back through StoreAttributeFields.
void FieldsToDocument(const DxfSettingsFields& fields, CKOVDoc& doc) {
  doc.m_fCeilingTextSize = fields.ceilingTextSize;
  doc.m_fFloorTextSize = fields.floorLevelTextSize;
  doc.m_b3DWalls = fields.walls3D;
  doc.m_bRoomAreas = fields.roomAreas;
  doc.m_bSymbolSettings = fields.useSymbolDxfSettings;
  doc.m_strRoomBlockName = fields.roomBlockName;
  doc.m_bReduceCeilingToFloor = fields.reduceCeilingToFloor;
}

DxfExportSettings ExportSettingsFrom(const DxfSettingsFields& fields, DxfRegistry& registry) {
  DxfExportSettings out;
  out.ceilingTextSize = fields.ceilingTextSize;
  out.floorLevelTextSize = fields.floorLevelTextSize;
  out.walls3D = fields.walls3D;
  out.roomAreas = fields.roomAreas;
  out.useSymbolDxfSettings = fields.useSymbolDxfSettings;
  out.roomAsBlock = fields.roomAsBlock;
  // Only this copy gets the underscores; the fields, and with them the document, keep the blanks.
  out.roomBlockName = RoomBlockNameForWriter(fields.roomBlockName);
  out.attrPolylineWithRoom = fields.attrPolylineWithRoom;
  out.exportAttributes = registry.GetInt(kDxfExportAttributesKey, 1);
  // The fallback height comes from a fresh DxfBeamSettings, so the writer's 0.15 is defined in one
  // place.
  out.beams = ReadBeamSettings(registry, DxfBeamSettings{}.textHeight);
  return out;
}

AttributeFields AttributeFieldsFromDocument(const CKOVDoc& doc, DxfRegistry& registry) {
  AttributeFields fields;
  fields.prefix = doc.m_strBlockPrefix;
  // Copied without a range check; DigitCountOnOpening is what turns a count outside 1..11 into 5.
  fields.digits = doc.m_nAttributeDigits;
  fields.singleBlockReference = doc.m_bSingleBlockReference;
  fields.polylineWithRoom = doc.m_bIncludePolyline;
  fields.exportAttributes = registry.GetInt(kDxfExportAttributesKey, 1);
  return fields;
}

void StoreAttributeFields(const AttributeFields& fields, CKOVDoc& doc, DxfRegistry& registry) {
  // The export flag is the one value here kept per user; the other four belong to the document.
  registry.WriteInt(kDxfExportAttributesKey, fields.exportAttributes);
  doc.m_strBlockPrefix = fields.prefix;
  doc.m_nAttributeDigits = fields.digits;
  doc.m_bSingleBlockReference = fields.singleBlockReference;
  doc.m_bIncludePolyline = fields.polylineWithRoom;
}

DxfBeamSettings ReadBeamSettings(DxfRegistry& registry, double absentTextHeight) {
  // Supplies the fallback for each absent key except the text height, whose fallback the caller
  // chooses.
  const DxfBeamSettings defaults;
  DxfBeamSettings beams;
  beams.exportHeights = registry.GetInt(kBeamExportHeightKey, defaults.exportHeights);
  beams.prefix = registry.GetString(kBeamPrefixKey, defaults.prefix);
  beams.suffix = registry.GetString(kBeamSuffixKey, defaults.suffix);
  beams.precision = registry.GetInt(kBeamPrecisionKey, defaults.precision);
  // The stored text is read the lenient way: a damaged value reads as 0 rather than failing.
  beams.textHeight = CStringToDouble(registry.GetString(kBeamTextHeightKey, DoubleFieldText(absentTextHeight)));
  beams.reduceToFloorLevel = registry.GetInt(kBeamReduceLevelsKey, defaults.reduceToFloorLevel);
  return beams;
}

void WriteBeamSettings(const DxfBeamSettings& beams, DxfRegistry& registry) {
  registry.WriteInt(kBeamExportHeightKey, beams.exportHeights);
  registry.WriteString(kBeamPrefixKey, beams.prefix);
  registry.WriteString(kBeamSuffixKey, beams.suffix);
  registry.WriteInt(kBeamPrecisionKey, beams.precision);
  registry.WriteString(kBeamTextHeightKey, BeamTextHeightText(beams.textHeight));
  registry.WriteInt(kBeamReduceLevelsKey, beams.reduceToFloorLevel);
}

std::string BeamTextHeightText(double height) {
  // Pads to eight characters and rounds to three decimals: 0.15 becomes "0.150" behind three
  // blanks, and 0.1234 is stored as 0.123.
  return FormatC("%8.3lf", height);
}
