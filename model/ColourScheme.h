#pragma once
// The view's colour table (sixteen entries) with its three schemes, and the pen and brush sets
// built from it: 27 pens and 9 brushes, and their erase variants in the background colour.

#include <array>

#include "platform/core/DrawingContext.h"

using ColourTable = std::array<Color, 16>;

// Dark scheme for a background flag of 1, the light scheme for any other value.
void SetColourScheme(ColourTable& table, int backgroundBlack);
void SetGreyColourScheme(ColourTable& table);
void CreateSchemePens(PenTable& pens, const ColourTable& table);
void CreateSchemeBrushes(BrushTable& brushes, const ColourTable& table);
void CreateErasePens(PenTable& pens, const ColourTable& table);
void CreateEraseBrushes(BrushTable& brushes, const ColourTable& table);

// The pen (walls, symbols) and the text colour entry of a layer colour code 1 to 7.
int LayerPenIndex(int colourCode);
int LayerTextEntry(int colourCode);
// The colour entry of a layer's swatch (galleries, the left pane's combo): 1 red ... 6 magenta;
// other codes the foreground.
int LayerSwatchEntry(int colourCode);
