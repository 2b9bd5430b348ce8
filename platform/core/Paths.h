#pragma once
// The folders the program uses. Tests point them at temporary folders.

#include <string>

// The user's application-data folder (XDG data home, normally ~/.local/share).
std::string UserDataFolder();
// The user's documents folder (XDG documents, normally ~/Documents), or the home folder.
std::string UserDocumentsFolder();
// Replaces both with one folder (for tests); empty restores the user's own.
void OverrideUserFolders(const std::string& folder);
