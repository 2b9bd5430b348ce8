/*
 * Fills the sixteen-entry colour table from a scheme and derives the pens and brushes from it. The
 * table must be filled first, and the sets built again after it changes, because they take their
 * colours when they are created. Layer colour codes are mapped separately, to a pen index or
 * straight to a table entry.
 */
#include "model/ColourScheme.h"

namespace {

constexpr Color kDark[16] = {{255, 255, 255}, {0, 0, 0},    {40, 40, 40},   {80, 80, 80}, {255, 0, 0},   {255, 255, 0},
                             {180, 180, 0},   {0, 255, 0},  {0, 255, 255},  {0, 0, 255},  {255, 0, 255}, {0, 127, 0},
                             {0, 230, 230},   {20, 20, 40}, {163, 70, 255}, {0, 0, 0}};
constexpr Color kLight[16] = {{0, 0, 0},     {255, 255, 255}, {215, 215, 215}, {175, 175, 175},
                              {255, 0, 0},   {180, 180, 0},   {220, 220, 0},   {0, 200, 0},
                              {0, 180, 180}, {0, 0, 255},     {255, 0, 255},   {0, 127, 0},
                              {0, 130, 130}, {20, 20, 40},    {163, 70, 255},  {255, 255, 255}};

// Position is the pen index, value the colour table entry; several pens share an entry and differ
// in style or width.
constexpr int kPenEntries[27] = {4, 5, 7, 9, 8, 10, 0, 2, 3, 6, 11, 14, 15, 4, 5, 7, 8, 9, 10, 2, 0, 12, 4, 5, 7, 0, 1};
constexpr int kBrushEntries[9] = {4, 5, 7, 8, 9, 10, 0, 11, 15};

Pen PenOf(int index, Color colour) {
  Pen pen;
  pen.color = colour;
  // Pens 13 to 21 are dotted and one wide, pens 22 to 26 solid in the default style and three
  // wide.
  if (index >= 13 && index <= 21) pen.style = PenStyle::dot;
  pen.width = index >= 22 ? 3 : 1;
  return pen;
}

}  // namespace

void SetColourScheme(ColourTable& table, int backgroundBlack) {
  const Color* scheme = backgroundBlack == 1 ? kDark : kLight;
  for (int i = 0; i < 16; ++i) table[static_cast<std::size_t>(i)] = scheme[i];
}

void SetGreyColourScheme(ColourTable& table) {
  const Color grey{140, 140, 140};
  // The fill comes first, since it would overwrite the four entries set below.
  table.fill(grey);
  table[1] = Color{0, 0, 0};
  table[11] = Color{0, 127, 0};
  table[12] = Color{20, 20, 40};
  table[15] = Color{0, 0, 0};
}

void CreateSchemePens(PenTable& pens, const ColourTable& table) {
  pens.assign(27, Pen{});
  for (int i = 0; i < 27; ++i)
    pens[static_cast<std::size_t>(i)] = PenOf(i, table[static_cast<std::size_t>(kPenEntries[i])]);
}

void CreateSchemeBrushes(BrushTable& brushes, const ColourTable& table) {
  brushes.assign(9, Brush{});
  for (int i = 0; i < 9; ++i)
    brushes[static_cast<std::size_t>(i)].color = table[static_cast<std::size_t>(kBrushEntries[i])];
}

void CreateErasePens(PenTable& pens, const ColourTable& table) {
  pens.assign(27, Pen{});
  // PenOf gives each erase pen the style and width of the drawing pen with the same index, so its
  // strokes cover the same shape.
  for (int i = 0; i < 27; ++i) pens[static_cast<std::size_t>(i)] = PenOf(i, table[15]);
}

void CreateEraseBrushes(BrushTable& brushes, const ColourTable& table) {
  brushes.assign(9, Brush{});
  for (Brush& b : brushes) b.color = table[15];
}

int LayerPenIndex(int code) {
  // Codes 4 and 5 cross over because pens 3 and 4 use entries 9 and 8: code 4 takes pen 4, entry
  // 8, the same entry as its text. Codes outside 1 to 7 take pen 11, entry 14.
  static constexpr int pens[8] = {11, 0, 1, 2, 4, 3, 5, 6};
  return code >= 1 && code <= 7 ? pens[code] : 11;
}

int LayerTextEntry(int code) {
  static constexpr int entries[8] = {0, 4, 5, 7, 8, 9, 10, 0};
  return code >= 1 && code <= 7 ? entries[code] : 0;
}

int LayerSwatchEntry(int code) {
  static constexpr int entries[7] = {0, 4, 5, 7, 8, 9, 10};
  return code >= 1 && code <= 6 ? entries[code] : 0;
}
