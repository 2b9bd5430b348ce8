#pragma once
// The File menu's control-station exchange: the document's stations written to, or merged from,
// a control-station text file chosen by the user.

#include <string>

class CKOVDoc;

// "Block A.kov" proposes "Block A_Stations.txt" beside it; a document never saved proposes "".
std::string DefaultStationsFileName(const CKOVDoc& doc);

// Asks for a file and writes every station to it (withHeight: the instrument-height column too).
// The file is replaced only once the new one is complete. False when cancelled or failed (the
// failure is reported).
bool SaveStationsFile(const CKOVDoc& doc, int withHeight);

// Asks for a file and merges its stations into the document (the merge reports how many were
// added); the document is marked modified when stations were added. False when cancelled or the
// file could not be read (reported).
bool ImportStationsFile(CKOVDoc& doc);
