#pragma once

#include <string>
#include <vector>

namespace quelda {

// Opens addresses and files with the person's default programs and starts programs.
class Shell {
 public:
  virtual ~Shell() = default;
  // A web address, a "mailto:" address or a host file path. False when nothing could open it.
  virtual bool Open(const std::string& target) = 0;
  // Starts a program by host path with its arguments, without waiting for it.
  virtual bool StartProgram(const std::string& program,
                            const std::vector<std::string>& arguments) = 0;
};

// The desktop's shell. When the environment variable QUELDA_SHELL_LOG names a file, every request
// is appended to that file as one line instead ("open TARGET" or "start PROGRAM ARGS..."), so that
// whole-program runs (CI, scripted sessions) never start a browser.
class SystemShell final : public Shell {
 public:
  bool Open(const std::string& target) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
};

// A shell that starts nothing and records every request as one line ("open TARGET" or
// "start PROGRAM ARGS..."), for tests.
class RecordingShell final : public Shell {
 public:
  bool Open(const std::string& target) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;

  std::vector<std::string> requests;
};

}  // namespace quelda
