// Placeholders of the pieces that are not written yet: each writes nothing, so the file stays
// well formed without them. Each goes when its own writer comes.

#include "exchange/DxfPieces.h"
