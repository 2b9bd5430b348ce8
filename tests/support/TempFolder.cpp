/*
 * Makes a fresh folder, points the user's folders at it, and undoes both in the destructor, whose
 * file calls swallow errors.
 */
#include "TempFolder.h"

#include <unistd.h>

#include <random>

#include "platform/core/Paths.h"

TempFolder::TempFolder() : m_previousCwd(std::filesystem::current_path()) {
  std::random_device rd;
  for (;;) {
    m_path = std::filesystem::temp_directory_path() /
             ("kov-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd() % 100000000));
    // False means the name is taken, so another is drawn; real errors throw.
    if (std::filesystem::create_directory(m_path)) break;
  }
  OverrideUserFolders(m_path.string());
}

TempFolder::~TempFolder() {
  OverrideUserFolders("");
  std::error_code ec;
  std::filesystem::current_path(m_previousCwd, ec);
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}
