#pragma once
// Whole-file reads and safe writes. A write goes to a temporary file in the target's folder, is
// flushed to disk, and only then renamed over the target: a failed write (full disk, no right
// to write, a crash) leaves the previous file as it was. A file the user may not write is
// refused, not replaced; a symbolic link is written through to the file it names and stays a
// link.

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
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

// The same write in pieces, for contents made as they are written: the pieces go to a
// temporary file beside the target, and Commit puts it in place. Until Commit succeeds the
// target is untouched; a writer destroyed without Commit (a failure on the way, an exception)
// removes its temporary file. Every failure raises FileException.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Flushes the file to disk, gives it the permissions of the file it replaces and renames it
  // over the target.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& what, int error);

  std::string m_path;    // as the caller named it, for the messages
  std::string m_target;  // the file written: the path with its links followed
  std::string m_folder;
  std::string m_temp;
  int m_fd = -1;
  bool m_committed = false;
};

// Writes whole files atomically on a thread of its own, one at a time, so that whoever made the
// bytes is not held up by the disk. A write asked for while another is in flight is refused,
// not queued: the caller makes its bytes again next time, newer.
class BackgroundFileWriter {
 public:
  using WriteFunction = std::function<void(const std::string& path, std::string_view bytes)>;
  // Writes with WriteFileAtomically, or with the given function (which reports a failure by
  // raising FileException).
  explicit BackgroundFileWriter(WriteFunction write = {});
  // Waits for a write in flight.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Replaces the write function; only while no write is in flight.
  void SetWriteFunction(WriteFunction write) { m_write = std::move(write); }
  // Starts writing; false, with nothing started, while the previous write is in flight.
  bool Start(std::string path, std::string bytes);
  bool Busy() const;
  // The outcome of the last write, once, when it has finished: an empty text for success,
  // else why it failed. Nothing while a write is in flight or when there is nothing new.
  std::optional<std::string> TakeOutcome();
  // Waits until no write is in flight.
  void Wait();

 private:
  WriteFunction m_write;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  bool m_running = false;                // guarded by m_mutex
  std::optional<std::string> m_outcome;  // guarded by m_mutex
};

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Makes the folder and its parents; false when it cannot.
bool MakeDirectories(const std::string& path);
// The names (not paths) of the files in a folder whose names end with the suffix, compared
// without regard to case; sorted.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix);
