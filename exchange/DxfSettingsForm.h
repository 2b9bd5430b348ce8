#pragma once
// The rules of the DXF export settings boxes that need no window: the room block name proposed
// for a drawing, the attribute block name preview, the text-size spins, the reading of typed
// numbers, and the copies between the document, the user's "DXF Settings" values and what the
// writer is told (DxfExportSettings). The dialogs only move text in and out of their controls.

#include <string>
#include <string_view>

#include "exchange/DxfSettings.h"

class CKOVDoc;

// The user's "DXF Settings" values. The program keeps them in its settings store; tests keep
// them in a map.
class DxfRegistry {
 public:
  virtual ~DxfRegistry() = default;
  virtual int GetInt(const std::string& key, int fallback) = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
  virtual void WriteInt(const std::string& key, int value) = 0;
  virtual void WriteString(const std::string& key, const std::string& value) = 0;
};

inline constexpr const char* kDxfSettingsSection = "DXF Settings";
inline constexpr const char* kDxfExportAttributesKey = "Dxf_ExportAttributes";
inline constexpr const char* kBeamExportHeightKey = "BeamDxf_ExportHeightFlag";
inline constexpr const char* kBeamPrefixKey = "BeamDxf_Prefix";
inline constexpr const char* kBeamSuffixKey = "BeamDxf_Suffix";
inline constexpr const char* kBeamPrecisionKey = "BeamDxf_Precision";
inline constexpr const char* kBeamTextHeightKey = "BeamDxf_TextHeight";
inline constexpr const char* kBeamReduceLevelsKey = "BeamDxf_ReduceLevelsFlag";

// The beam text height the settings box shows while the user has never confirmed one; the
// writer assumes DxfBeamSettings' own default instead.
inline constexpr double kBeamDialogTextHeight = 0.12;

// --- Room block name ---------------------------------------------------------------------

inline constexpr int kRoomBlockNameMaxChars = 12;

// The name the box opens with: the stored name when there is one; else, for a saved drawing,
// its file name cut before the first '.' and then to 12 characters (empty when the file name has
// no '.'); "A" for a drawing never saved. The path is the file system's, the name the drawing's
// 8-bit text.
std::string ProposeRoomBlockName(const std::string& storedName, const std::string& documentPath);
// The writer's copy of the confirmed name: every blank becomes '_'.
std::string RoomBlockNameForWriter(std::string name);

// --- Attribute block name preview --------------------------------------------------------

// The preview of an attribute block name: the prefix and as many '0' as digits. False (the
// preview left as it was) for a digit count below 0 or above 11.
bool AttributePreview(const std::string& prefix, int digits, std::string& preview);
// The digit count the attribute box opens with: one outside 1..11 becomes 5.
int DigitCountOnOpening(int digits);
inline constexpr int kMinNumberDigits = 1;
inline constexpr int kMaxNumberDigits = 11;

// --- Text sizes and their spins ------------------------------------------------------------

inline constexpr int kTextSizeSpinLow = 1;
inline constexpr int kTextSizeSpinHigh = 100;
inline constexpr double kMinTextSize = 0.05;
inline constexpr double kMaxTextSize = 5.0;

// The spin position of a text size: size x 20 cut to a whole number, kept within the spin's range.
int TextSizeSpinPosition(double size);
// The text a spin position writes into its edit: position / 20 with "%4.2f" ("0.15", "5.00").
std::string TextSizeSpinText(int position);

// --- Typed values ----------------------------------------------------------------------------

// The messages a refused field shows, as the dialogs word them.
inline constexpr const char* kEnterNumberMessage = "Enter a number.";
inline constexpr const char* kEnterIntegerMessage = "Enter an integer.";
std::string NumberRangeMessage(double low, double high);  // "Enter a number between 0.05 and 5."
std::string MaxCharsMessage(int count);                   // "Enter no more than 12 characters."

// A typed number: the whole text, blanks around it allowed, with '.' as the decimal point.
bool ReadNumberText(std::string_view text, double& value);
// A typed integer: an optional sign and digits, blanks around it allowed, within int's range.
bool ReadIntegerText(std::string_view text, int& value);
// A typed text size: empty when accepted, else the message that refuses it.
std::string CheckTextSize(std::string_view text, double& value);

// The text a settings box shows for a stored number ("0.15" for 0.15f, "0.12" for 0.12).
std::string FloatFieldText(float value);
std::string DoubleFieldText(double value);

// --- Copies between the document, the registry and the writer ----------------------------

// The fields of the "Export DXF Settings" box that come from and go back to the document, with
// "Room as Block" and the attribute box's "Include Polyline with Room".
struct DxfSettingsFields {
  float ceilingTextSize = 0.15f;
  float floorLevelTextSize = 0.15f;
  int walls3D = 0;
  int roomAreas = 0;
  int useSymbolDxfSettings = 1;
  int reduceCeilingToFloor = 0;
  int roomAsBlock = 1;
  std::string roomBlockName;
  int attrPolylineWithRoom = 0;
};

// What the box opens with: the document's fields, "Room as Block" on whatever the last export
// chose, and the proposed room block name.
DxfSettingsFields FieldsFromDocument(const CKOVDoc& doc);
// After OK: the fields the box edits go back into the document (the block name as typed).
void FieldsToDocument(const DxfSettingsFields& fields, CKOVDoc& doc);
// What the writer is told: the confirmed fields (block name with '_' for blanks) and the user's
// "DXF Settings" values with the writer's defaults.
DxfExportSettings ExportSettingsFrom(const DxfSettingsFields& fields, DxfRegistry& registry);

// The fields of the "Attribute Settings" box.
struct AttributeFields {
  int exportAttributes = 0;
  int polylineWithRoom = 0;
  std::string prefix;
  int digits = 5;
  int singleBlockReference = 0;
};

// What the attribute box opens with: the document's options and the stored "Dxf_ExportAttributes".
AttributeFields AttributeFieldsFromDocument(const CKOVDoc& doc, DxfRegistry& registry);
// After OK in the attribute box.
void StoreAttributeFields(const AttributeFields& fields, CKOVDoc& doc, DxfRegistry& registry);

// The beam level-text values; a text height that was never stored reads as absentTextHeight.
DxfBeamSettings ReadBeamSettings(DxfRegistry& registry, double absentTextHeight);
// After OK in the beam box: all six values, the text height as "%8.3lf".
void WriteBeamSettings(const DxfBeamSettings& beams, DxfRegistry& registry);
std::string BeamTextHeightText(double height);
