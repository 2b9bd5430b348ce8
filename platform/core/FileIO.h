#pragma once
// Whole-file reads and safe writes. A write goes to a temporary file in the target's folder, is
// flushed to disk, and only then renamed over the target: a failed write (full disk, no right
// to write, a crash) leaves the previous file as it was.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class FileException : public std::runtime_error {
 public:
  FileException(const std::string& path, const std::string& what) : std::runtime_error(what), m_path(path) {}
  const std::string& GetPath() const { return m_path; }

 private:
  std::string m_path;
};

// The file's bytes; raises FileException when it cannot be read. Files larger than maxBytes
// are refused rather than read into memory.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = std::size_t{1} << 31);

// Replaces the file's contents with the bytes, atomically; raises FileException on failure,
// leaving the previous file intact.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Makes the folder and its parents; false when it cannot.
bool MakeDirectories(const std::string& path);
// The names (not paths) of the files in a folder whose names end with the suffix, compared
// without regard to case; sorted.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix);
