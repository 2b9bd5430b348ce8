#pragma once
// The starter library: the doors, windows, fittings and tile grid markers that ship with the
// program as .SML files, so that a new user has something to place. They are made here, as
// code, and written out when the program is built.

#include <memory>
#include <string>
#include <vector>

#include "model/Symbol.h"

// The starter symbols, each with its drawing, default size and insertion point.
std::vector<std::unique_ptr<CSymbol>> MakeStarterSymbols();

// Writes each starter symbol as "<name>.SML" into the folder, made when missing, replacing
// what is there under those names. Raises FileException when a file cannot be written.
void WriteStarterSymbols(const std::string& folder);
