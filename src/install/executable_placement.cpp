/*
 * Copies the running executable into its install folder so that the target is either the old file
 * or the complete new one. PlaceExecutable opens the source, copies it through a small descriptor
 * owner and two read/write loops into a temporary file beside the target, then makes the copy
 * executable, flushes it and renames it over the target. Each failing step yields a kFailed
 * placement that carries the issue, the path concerned and the errno text, and the temporary file
 * is unlinked before returning.
 */
#include "install/executable_placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quelda {

namespace {

constexpr mode_t kExecutableMode = 0755;
constexpr std::size_t kCopyBufferBytes = 1 << 16;

// Owns one descriptor and closes it on destruction. Close hands the descriptor back first, so the
// destructor never closes it a second time, and it reports whether close succeeded.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Loops because write may take only part of the buffer, and retries after EINTR. A zero-byte write
// counts as failure, so the loop cannot spin forever.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads until end of file (a read of 0) and writes each chunk whole. Any error other than EINTR
// stops the copy.
bool CopyBytes(int from, int to) {
  std::vector<char> buffer(kCopyBufferBytes);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

// Takes errno at the moment of the call, so callers build it before any other call can overwrite
// errno.
ExecutablePlacement Failed(InstallIssue issue, const std::string& subject) {
  return {ExecutablePlacement::Outcome::kFailed, {issue, subject, std::strerror(errno)}};
}

}  // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {
  }, second{};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

ExecutablePlacement PlaceExecutable(const std::filesystem::path& running,
                                    const std::filesystem::path& target) {
  // Copying a file onto itself through open and rename would be pointless, so an identical inode
  // returns at once.
  if (SameFile(running, target)) return {ExecutablePlacement::Outcome::kAlreadyInPlace};
  const FileDescriptor source(::open(running.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return Failed(InstallIssue::kCannotRead, running.string());
  // The temporary file sits in the target's own folder, so the final rename stays within one
  // filesystem and replaces the target in one step.
  std::string temporary = (target.parent_path() / ".quelda-install-XXXXXX").string();
  FileDescriptor copy(::mkostemp(temporary.data(), O_CLOEXEC));
  if (copy.get() < 0) return Failed(InstallIssue::kCannotWriteIn, target.parent_path().string());
  const bool written = CopyBytes(source.get(), copy.get()) &&
                       ::fchmod(copy.get(), kExecutableMode) == 0 && ::fsync(copy.get()) == 0;
  // Close may change errno, so the error of the write steps is kept for the case where they
  // failed.
  const int savedError = errno;
  if (!copy.Close() || !written) {
    errno = written ? errno : savedError;
    const ExecutablePlacement failed = Failed(InstallIssue::kCannotWrite, temporary);
    ::unlink(temporary.c_str());
    return failed;
  }
  // On failure the old target stays as it was, and only the temporary copy is removed.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const ExecutablePlacement failed = Failed(InstallIssue::kCannotReplace, target.string());
    ::unlink(temporary.c_str());
    return failed;
  }
  return {ExecutablePlacement::Outcome::kCopied};
}

}  // namespace quelda
