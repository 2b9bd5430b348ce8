#pragma once
// Beams in the DXF file: the two long sides as dashed lines on the beam's layer and, when asked
// for, the beam's level as a text at its centre.

#include <string>

#include "exchange/DxfSettings.h"
#include "exchange/DxfWriter.h"

class CBeam;
class CKOVDoc;

// One beam; the caller has checked that it has both its owner region and its end.
void WriteDxfBeam(DxfWriter& out, const CKOVDoc& doc, const DxfBeamSettings& settings, CBeam& beam);

// The level text: prefix, level with the given decimals (a negative count as none), suffix.
std::string DxfBeamLevelText(const DxfBeamSettings& settings, double level);
