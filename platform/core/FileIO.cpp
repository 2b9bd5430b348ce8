/*
 * Reads whole files and replaces them through a temporary file, using POSIX calls directly.
 * FollowLinks and CheckMayReplace settle which file is written and whether it may be, before
 * AtomicFileWriter creates its temporary file; Write then fills that file and Commit renames it
 * into place. WriteFileAtomically runs those steps in one call, and BackgroundFileWriter runs it
 * on its own thread unless it was given another function. The descriptor and the committed flag
 * together tell the destructor what is left to clean up.
 */
#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

std::string SystemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// The file a write to path lands in: a symbolic link is followed, link after link, to the file
// it names, so that the link itself stays as it is. A name that is no link is its own file.
std::string FollowLinks(const std::string& path) {
  std::filesystem::path file(path);
  // As many links as the system itself follows before it gives up on a loop.
  for (int hops = 0; hops < 40; ++hops) {
    // lstat looks at the link itself, where stat would look through it. A path that does not exist
    // is returned too, so a link to a missing file leads to that file being created.
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file.string();
    // readlink adds no terminator and cuts a long name short without an error, so the buffer has
    // one spare byte. With a size of 10 the buffer holds 11: n = 10 is the whole name, while n =
    // 11 may be a cut one and is refused below. Some links report size 0; they get 256 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(file.c_str(), buffer.data(), buffer.size());
    if (n < 0) throw FileException(path, SystemError("cannot write " + path, errno));
    if (static_cast<std::size_t>(n) >= buffer.size())
      throw FileException(path, SystemError("cannot write " + path, ENAMETOOLONG));
    const std::filesystem::path target(std::string(buffer.data(), static_cast<std::size_t>(n)));
    // A relative target counts from the folder of the link, not from the working folder: /a/b/x
    // naming ../c/y becomes /a/b/../c/y.
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  throw FileException(path, SystemError("cannot write " + path, ELOOP));
}

// A file that exists is replaced only when the user may write it: not when the system refuses
// the user, nor when it is marked read-only for everyone (which the administrator, whom the
// system never refuses, is held to as well).
void CheckMayReplace(const std::string& path, const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return;  // a new file
  // This has to be asked explicitly: a rename needs rights on the folder only, so the later
  // replacement would succeed even over a file the user may not write.
  if (::access(file.c_str(), W_OK) != 0) throw FileException(path, SystemError("cannot write " + path, errno));
  if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw FileException(path, SystemError("cannot write " + path, EACCES));
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileException(path, SystemError("cannot open " + path, errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileException(path, path + " is not a file that can be read");
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    throw FileException(path, path + " is too large");
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the cause is kept first.
      const int error = errno;
      ::close(fd);
      throw FileException(path, SystemError("cannot read " + path, error));
    }
    if (n == 0) break;
    // The size taken at the start is only a first check: the file may grow while it is read, so
    // the limit is applied again to each piece.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      throw FileException(path, path + " is too large");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path), m_target(FollowLinks(path)) {
  CheckMayReplace(m_path, m_target);
  const std::filesystem::path target(m_target);
  // The temporary file shares the target's folder because rename cannot cross file systems. A bare
  // name such as plan.txt has no parent, so "." is used.
  m_folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::random_device rd;
  for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
    m_temp =
        (std::filesystem::path(m_folder) / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000)))
            .string();
    // O_EXCL refuses a name already in use, so another writer's temporary file is never opened.
    // Only that refusal is worth a new random number; other errors end the loop at once.
    m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) throw FileException(path, SystemError("cannot create a file beside " + path, errno));
}

AtomicFileWriter::~AtomicFileWriter() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed) ::unlink(m_temp.c_str());
}

// Ends the writer for good: with m_fd at -1, a later Write or Commit raises instead of continuing
// a partial file. The error number comes in as an argument because close and unlink may overwrite
// errno.
void AtomicFileWriter::Fail(const std::string& what, int error) {
  ::close(m_fd);
  m_fd = -1;
  ::unlink(m_temp.c_str());
  m_committed = true;  // nothing left to discard
  throw FileException(m_path, SystemError(what, error));
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (m_fd < 0) throw FileException(m_path, "cannot write " + m_path + ": the file is closed");
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // remaining 6 from offset 4.
    const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write " + m_path, errno);
    }
    written += static_cast<std::size_t>(n);
  }
}

void AtomicFileWriter::Commit() {
  if (m_fd < 0) throw FileException(m_path, "cannot write " + m_path + ": the file is closed");
  // Keep the permissions of the file being replaced.
  struct stat st {};
  // The mask drops the file type and keeps the permission bits, 0100644 giving 0644. For a new
  // target stat fails and the mode given at creation stands.
  if (::stat(m_target.c_str(), &st) == 0) ::fchmod(m_fd, st.st_mode & 07777);
  if (::fsync(m_fd) != 0) Fail("cannot write " + m_path, errno);
  const int fd = m_fd;
  // Cleared before the close so that the destructor cannot close the same number again, which
  // might by then belong to another file.
  m_fd = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(m_temp.c_str());
    m_committed = true;
    throw FileException(m_path, SystemError("cannot write " + m_path, error));
  }
  if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
    const int error = errno;
    ::unlink(m_temp.c_str());
    m_committed = true;
    throw FileException(m_path, SystemError("cannot replace " + m_path, error));
  }
  m_committed = true;
  // Make the rename itself durable.
  const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is ignored, as the new contents are already in place under the target's name.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter file(path);
  file.Write(bytes);
  file.Commit();
}

BackgroundFileWriter::BackgroundFileWriter(WriteFunction write) : m_write(std::move(write)) {
  if (!m_write) m_write = [](const std::string& path, std::string_view bytes) { WriteFileAtomically(path, bytes); };
}

BackgroundFileWriter::~BackgroundFileWriter() {
  // A std::thread destroyed while still joinable terminates the program.
  Wait();
}

bool BackgroundFileWriter::Start(std::string path, std::string bytes) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running) return false;
    m_running = true;
    m_outcome.reset();
  }
  // The previous thread has finished its work; it only needs joining.
  if (m_thread.joinable()) m_thread.join();
  // The thread owns its path and bytes, so the caller's may go away. m_write runs without the
  // mutex, which keeps Busy and TakeOutcome from waiting for the disk.
  m_thread = std::thread([this, path = std::move(path), bytes = std::move(bytes)] {
    std::string outcome;
    try {
      m_write(path, bytes);
    } catch (const std::exception& e) {
      outcome = e.what();
      // An empty outcome means success, so a failure without text is given one.
      if (outcome.empty()) outcome = "cannot write " + path;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the same lock as m_running, so nobody sees the write finished without its outcome.
    m_outcome = std::move(outcome);
    m_running = false;
  });
  return true;
}

bool BackgroundFileWriter::Busy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running;
}

std::optional<std::string> BackgroundFileWriter::TakeOutcome() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_running) return std::nullopt;
  std::optional<std::string> outcome = std::move(m_outcome);
  // A moved-from optional still counts as holding a value; without the reset the outcome would be
  // reported twice.
  m_outcome.reset();
  return outcome;
}

void BackgroundFileWriter::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The folder's presence decides, not ec, so one that already existed gives true.
  return DirectoryExists(path);
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix) {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a folder that cannot be opened yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string name = entry.path().filename().string();
    // Guards the subtraction below, which would wrap around for a name shorter than the suffix.
    if (name.size() < suffix.size()) continue;
    const std::string_view tail = std::string_view(name).substr(name.size() - suffix.size());
    const bool same = std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    if (same) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
