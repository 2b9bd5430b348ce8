#include "Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "Text.h"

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

namespace {

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0)
        extra = 1;
      else if ((c & 0xF0) == 0xE0)
        extra = 2;
      else if ((c & 0xF8) == 0xF0)
        extra = 3;
      else
        return false;
      if (i + extra >= bytes.size()) return false;
    }
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string ProgramTextFromPath(std::string_view path) {
  // A name some other program wrote in an 8-bit code page is no UTF-8: it is taken byte for byte.
  return IsUtf8(path) ? Cp1252FromUtf8(path) : std::string(path);
}

std::string PathFromProgramText(std::string_view text) {
  return Utf8FromCp1252(text);
}
