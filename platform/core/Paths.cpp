#include "Paths.h"

#include <cstdlib>

namespace {

std::string g_override;

std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : ".";
}

}  // namespace

std::string UserDataFolder() {
  if (!g_override.empty()) return g_override;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg == '/') return xdg;
  return Home() + "/.local/share";
}

std::string UserDocumentsFolder() {
  if (!g_override.empty()) return g_override;
  const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
  if (xdg != nullptr && *xdg == '/') return xdg;
  return Home() + "/Documents";
}

void OverrideUserFolders(const std::string& folder) {
  g_override = folder;
}
