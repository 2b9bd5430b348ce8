#include "Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string g_override;
std::string g_documents;

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return home;
  // A session without HOME (a service, a stripped environment) still has the account's home.
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr)
    return account->pw_dir;
  return "/";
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
  if (!g_documents.empty()) return g_documents;
  return Home();
}

void SetUserDocumentsFolder(const std::string& folder) {
  g_documents = folder;
}

void OverrideUserFolders(const std::string& folder) {
  g_override = folder;
}
