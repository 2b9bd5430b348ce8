#pragma once
// The folders the program uses, named as the file system names them. Tests point them at
// temporary folders.

#include <string>

// The user's application-data folder (XDG data home, normally ~/.local/share).
std::string UserDataFolder();
// The user's documents folder: the one the desktop names, handed over at start-up by
// SetUserDocumentsFolder, or the home folder when none was.
std::string UserDocumentsFolder();
// The documents folder the desktop names (empty when it names none that exists).
void SetUserDocumentsFolder(const std::string& folder);
// Replaces both with one folder (for tests), whatever was handed over; empty restores the
// user's own.
void OverrideUserFolders(const std::string& folder);
