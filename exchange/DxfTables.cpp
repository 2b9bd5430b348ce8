/*
 * Writes the opening of a DXF drawing as pairs of group code and value: the header section first,
 * then the tables section. WriteDxfTables opens its section, lets the local helpers add line
 * types, application id and layers, and closes it, so the calls must keep this order. Layer names
 * pass through DxfTableLayerName both in the table and in DxfLayerName, which keeps an entity's
 * layer equal to its table entry.
 */
#include "exchange/DxfTables.h"

#include <algorithm>

#include "model/KOVDoc.h"

void WriteDxfHeader(DxfWriter& out) {
  out.Group(0, "SECTION");
  out.Group(2, "HEADER");
  // Line writes the code unpadded, while Code would put "  9" and "  1" here.
  out.Line("9");
  out.Value("$ACADVER");
  out.Line("1");
  out.Value("AC1009");
  out.Group(9, "$LUPREC");
  out.Group(70, "     3");
  out.Group(9, "$LTSCALE");
  out.Group(40, "     0.2");
  out.Group(0, "ENDSEC");
}

namespace {

void WriteLineTypes(DxfWriter& out) {
  out.Group(0, "TABLE");
  out.Group(2, "LTYPE");
  out.Group(70, "2");

  out.Group(0, "LTYPE");
  out.Group(2, "CONTINUOUS");
  out.Group(70, "64");
  out.Group(3, "Solid Line");
  out.Group(72, "65");
  out.Group(73, "0");
  out.Group(40, "0.0");

  out.Group(0, "LTYPE");
  out.Group(2, "DASHED2");
  out.Group(70, "64");
  out.Group(3, "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
  out.Group(72, "65");
  out.Group(73, "2");
  // The pattern length is the sum of the two elements below without their signs: 0.25 + 0.125 =
  // 0.375.
  out.Group(40, "0.375");
  out.Group(49, "0.25");
  out.Group(49, "-0.125");

  out.Group(0, "ENDTAB");
}

void WriteApplicationIds(DxfWriter& out) {
  out.Group(0, "TABLE");
  out.Group(2, "APPID");
  out.Group(70, "     9");
  out.Group(0, "APPID");
  out.Group(2, "PE_URL");
  out.Group(70, "     0");
  out.Group(0, "ENDTAB");
}

void WriteLayer(DxfWriter& out, const std::string& name, int colour) {
  out.Group(0, "LAYER");
  out.Group(2, name);
  out.Group(70, "64");
  out.Code(62);
  out.IntValue(colour);
  out.Group(6, "CONTINUOUS");
}

}  // namespace

void WriteDxfTables(DxfWriter& out, const CKOVDoc& doc, const DxfExportSettings& settings) {
  out.Group(0, "SECTION");
  out.Group(2, "TABLES");
  WriteLineTypes(out);
  WriteApplicationIds(out);

  out.Group(0, "TABLE");
  out.Group(2, "LAYER");
  // Readers take the count as a hint only; the file has always declared 5.
  out.Group(70, "5");
  WriteLayer(out, "WALLS", 5);
  if (settings.walls3D) WriteLayer(out, "3DWALLS", 3);
  for (const CCategory* layer : doc.m_layers) WriteLayer(out, DxfTableLayerName(layer->m_strName), layer->m_nColour);
  out.Group(0, "ENDTAB");
  out.Group(0, "ENDSEC");
}

std::string DxfLayerName(const CCategoryArray& layers, int id) {
  if (layers.IsEmpty()) return "0";
  return DxfTableLayerName(layers.GetAt(layers.FindIndexById(id))->m_strName);
}

// Only blanks change in the document: "Wall top" becomes "Wall_top" here, and the file spells it
// "WALL_TOP".
void ReplaceBlanksInLayerNames(CKOVDoc& doc) {
  for (CCategory* layer : doc.m_layers) std::replace(layer->m_strName.begin(), layer->m_strName.end(), ' ', '_');
}
