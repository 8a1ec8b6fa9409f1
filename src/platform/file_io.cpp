/*
 * Reads a file whole into memory, up to a size cap, and saves by writing a temporary file beside
 * the target and renaming it over the target. Both directions loop over partial transfers, retry
 * calls interrupted by a signal and treat a short transfer as failure. ReadWholeFile leaves the
 * buffer empty on any failure.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace quelda {

namespace {

// The largest file the program reads whole: far above any card, below what would exhaust memory.
constexpr off_t kMaxReadableFileBytes = off_t{1} << 31;

// write may take only part of the buffer, hence the loop; a zero or negative result other than
// EINTR is a failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// This is the folder for the temporary file: "name" gives ".", "/name" gives "/" and "a/b/name"
// gives "a/b".
std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The umask can only be read by setting it, so it is set to 0 and put back at once; a mask of 022
// gives 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Only regular files up to 2 GiB are read; a pipe or device has no usable size.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            info.st_size <= kMaxReadableFileBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      // End of file before the size is reached, as when the file shrank, ends the loop and fails
      // the check below.
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    ok = done == bytes.size();
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // A path ending in "/" names a folder, which cannot be a save target.
  if (path.empty() || path.back() == '/') return false;
  std::string temporary = Directory(path) + "/.quelda-save-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;

  struct stat existing {};
  // An existing target keeps its permission bits, set-id and sticky bits included. A new file gets
  // what the umask allows, since mkstemp creates the temporary file as 0600.
  const mode_t mode =
      ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close runs even after an earlier failure, and its own result is checked, since a write error
  // may first show there.
  ok = (::close(fd) == 0) && ok;
  // A rename within one folder replaces the target in one step, so a reader sees either the old
  // file or the new one.
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace quelda
