#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// Other programs on this computer: running a command and reading its output, and telling whether
// another process holds a file lock (as Mozilla programs hold their profile's ".parentlock").

// What a finished command printed on its standard output, and how it ended.
struct ProgramRun {
  int exitCode = -1;   // the exit status; -1 when it was killed or ended by a signal
  std::string output;  // its standard output; what it writes on standard error is dropped
};

// Runs `argv` (argv[0] looked up on PATH) with no standard input and waits for it. A command
// still running after `timeout` is killed, by its own process id, and reported with exit code -1.
// Nothing when the command cannot be started at all (for example when it is not installed).
// `environment` ("NAME=value" entries) is set for the command on top of this process's own.
std::optional<ProgramRun> RunProgram(const std::vector<std::string>& argv,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                     const std::vector<std::string>& environment = {});

// The file this process was started from; empty when it cannot be told.
std::filesystem::path RunningExecutable();

// Whether a program of this name can be found on PATH.
bool ProgramOnPath(const std::string& name);

// Whether another process holds a POSIX record lock on the file, or this process an
// open-file-description lock through another descriptor. False when the file does not exist or
// cannot be opened; the file is never created and no lock is taken. As POSIX has it, closing the
// file afterwards releases the traditional record locks this very process held on it.
bool FileLockedByAnotherProcess(const std::filesystem::path& file);

}  // namespace quelda
