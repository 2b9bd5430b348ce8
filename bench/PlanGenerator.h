#pragma once
// Generates large plans for the benchmarks: rooms in a grid, each a closed outline of ten
// walls with plane lines along its sides.

#include "model/KOVDoc.h"

// Fills the document with rooms x rooms / 10 ... in a square grid: `count` rooms of
// `corners` corners each (so corners + 1 vertices and walls).
void GeneratePlan(CKOVDoc& doc, int count, int corners = 10);

// A whole drawing: the plan above with layers, a symbol library, two placed symbols per room,
// a stair in every tenth room, a beam in every twentieth, a label per room, control stations
// and free texts.
void GenerateDrawing(CKOVDoc& doc, int rooms);

// The drawing above with 10,000 rooms on a new document, made once for the whole program.
CKOVDoc& LargeDrawing();
