#pragma once
// The folders the program uses, named as the file system names them. Tests point them at
// temporary folders.

#include <string>
#include <string_view>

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

// A path is the file system's own bytes (UTF-8 here) all the way from the file dialog or the
// command line to the call that opens the file. It becomes the program's 8-bit text (Windows-1252,
// as the drawing and its exports hold text) only where it is shown in a message or written into a
// drawing or an export, and such a text becomes a path again where it names a file.
std::string ProgramTextFromPath(std::string_view path);
std::string PathFromProgramText(std::string_view text);
