#pragma once
// Ways a symbol folder stops taking files once the library has been read from it: installed for
// all users (read-only), or taken away (a network share gone). Both stand for any folder the
// program cannot write.

#include <filesystem>
#include <fstream>
#include <string>

enum class SymbolFolderFault { readOnly, gone };

inline const char* FaultName(SymbolFolderFault fault) {
  return fault == SymbolFolderFault::readOnly ? "read-only" : "gone";
}

// Puts the fault on the folder; false (nothing changed) when this user does not see it: a
// user who writes into a read-only folder anyway (root).
inline bool BreakSymbolFolder(const std::filesystem::path& folder, SymbolFolderFault fault) {
  namespace fs = std::filesystem;
  if (fault == SymbolFolderFault::gone) {
    fs::rename(folder, fs::path(folder.string() + ".away"));
    return true;
  }
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path probe = folder / "probe";
  if (std::ofstream(probe).good()) {
    fs::remove(probe);
    fs::permissions(folder, fs::perms::owner_all);
    return false;
  }
  return true;
}

// Takes the fault away again: the folder's files are where they were.
inline void MendSymbolFolder(const std::filesystem::path& folder, SymbolFolderFault fault) {
  namespace fs = std::filesystem;
  if (fault == SymbolFolderFault::gone)
    fs::rename(fs::path(folder.string() + ".away"), folder);
  else
    fs::permissions(folder, fs::perms::owner_all);
}
