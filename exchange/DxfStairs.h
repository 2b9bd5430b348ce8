#pragma once
// A stair flight as lines and one text on "STAIRS": tread edges, a direction marker with "UP" or
// "DOWN" beyond it, and the outline.

#include <string_view>

#include "exchange/DxfWriter.h"

class CStair;

// The flight with its local origin at (x0, y0), its local frame turned by `rotation` radians.
void WriteDxfStair(DxfWriter& out, const CStair& stair, double x0, double y0, double rotation, std::string_view layer);
