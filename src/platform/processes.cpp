/*
 * Starts commands with posix_spawnp, collects their standard output through a pipe, searches PATH
 * for programs and queries file locks. RunProgram sends the child's standard input and standard
 * error to /dev/null. It reads the pipe with poll until end-of-file or the deadline, keeping
 * roughly the first mebibyte, and then WaitFor reaps or kills the child against the same deadline.
 * Fd closes each descriptor when it leaves scope, so every early return releases the pipe.
 */
#include "platform/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace quelda {

namespace {

// The most output kept from one command: far above what a settings tool prints.
constexpr std::size_t kMaxOutputBytes = 1 << 20;

// Owns one descriptor and cannot be copied, so the descriptor is closed exactly once. Close may be
// called early; it leaves -1 behind, so the destructor then does nothing.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Waits for the command until the deadline, then kills it; -1 when it did not exit by itself.
int WaitFor(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  for (;;) {
    // WNOHANG makes this a poll that is repeated every 5 ms. A normal exit yields its status, and
    // an end by signal yields -1.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Any waitpid failure other than an interrupted call, for example a child that is already
    // reaped, reports -1.
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // After SIGKILL, a blocking waitpid reaps the child so no zombie is left behind, retrying
      // while signals interrupt it.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    ::usleep(5000);
  }
}

int OpenExisting(const std::filesystem::path& file) {
  // Tries read-write first and falls back to read-only for files this process may not write.
  // Without O_CREAT a missing file is never created, and O_NOFOLLOW refuses a symbolic link as the
  // last path component.
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  return fd >= 0 ? fd : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// This process's environment with the given "NAME=value" entries replacing or added to it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  // Entries are matched by the text before the first '='; an entry with no '=' is compared as a
  // whole.
  const auto overridden = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const std::string& given : overrides)
      if (std::string_view(given).substr(0, given.find('=')) == name) return true;
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!overridden(*entry)) merged.emplace_back(*entry);
  // Overrides go after the inherited entries that were not replaced. For example, environ
  // {PATH=/bin, HOME=/h} with overrides {PATH=/x} gives {HOME=/h, PATH=/x}.
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

}  // namespace

std::optional<ProgramRun> RunProgram(const std::vector<std::string>& argv,
                                     std::chrono::milliseconds timeout,
                                     const std::vector<std::string>& environment) {
  if (argv.empty()) return std::nullopt;
  int pipe_fds[2];
  // Both ends are close-on-exec, so the child keeps only the copy that dup2 places on its standard
  // output.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
  Fd read_end(pipe_fds[0]), write_end(pipe_fds[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> merged;
  std::vector<char*> variables;
  if (!environment.empty()) {
    merged = MergedEnvironment(environment);
    // These pointers point into the strings in `merged`, which must stay alive until posix_spawnp
    // has returned.
    for (std::string& entry : merged) variables.push_back(entry.data());
    variables.push_back(nullptr);
  }
  // With no overrides, the child inherits this process's environment unchanged.
  char** childEnvironment = environment.empty() ? environ : variables.data();
  pid_t pid = 0;
  const int spawned =
      ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), childEnvironment);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end; otherwise the pipe keeps a writer and read never sees
  // end-of-file after the command exits.
  write_end.Close();
  if (spawned != 0) return std::nullopt;

  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Once the deadline passes, the loop stops and WaitFor kills the command if it is still
    // running.
    if (left.count() <= 0) break;
    pollfd poll_fd{read_end.get(), POLLIN, 0};
    const int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;  // the deadline is checked above
    const ssize_t got = ::read(read_end.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the command closed its output: it has ended or is about to
    // Output past the limit is still read and discarded, so the child never blocks on a full pipe.
    // Because the test comes before the append, the kept text can exceed kMaxOutputBytes by up to
    // one 4096-byte read.
    if (run.output.size() < kMaxOutputBytes)
      run.output.append(buffer, static_cast<std::size_t>(got));
  }
  // The same deadline applies, so a command that used up the timeout while printing is killed at
  // once.
  run.exitCode = WaitFor(pid, deadline);
  return run;
}

std::filesystem::path RunningExecutable() {
  std::error_code error;
  // Reads the /proc/self/exe link that Linux provides for the running process.
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : file;
}

bool ProgramOnPath(const std::string& name) {
  if (name.empty()) return false;
  // As in the shell, a name containing a slash is checked directly and is not searched for on
  // PATH.
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  // When PATH is unset, a fixed default list of folders is searched instead.
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty PATH element means the current folder; for example, "/usr/bin:" tries "/usr/bin"
    // and then ".".
    std::filesystem::path candidate(folder.empty() ? std::string_view(".") : folder);
    candidate /= name;
    struct stat info {};
    // The candidate must be a regular file as well as executable, so a directory with its execute
    // bit set does not count.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

bool FileLockedByAnotherProcess(const std::filesystem::path& file) {
  const Fd fd(OpenExisting(file));
  if (fd.get() < 0) return false;
  struct flock query {};
  query.l_type = F_WRLCK;
  query.l_whence = SEEK_SET;
  query.l_start = 0;
  // Type F_WRLCK with start 0 and length 0 asks which lock would block a write lock over the whole
  // file.
  query.l_len = 0;
#ifdef F_OFD_GETLK
  // An open-file-description query also sees the traditional locks of this very process.
  if (::fcntl(fd.get(), F_OFD_GETLK, &query) == 0) return query.l_type != F_UNLCK;
  // If the open-file-description query fails, the request is reset before the traditional query is
  // tried.
  query.l_type = F_WRLCK;
  query.l_pid = 0;
#endif
  // A failed query is reported as not locked.
  if (::fcntl(fd.get(), F_GETLK, &query) != 0) return false;
  // A traditional F_GETLK does not report locks held by the calling process itself.
  return query.l_type != F_UNLCK;
}

}  // namespace quelda
