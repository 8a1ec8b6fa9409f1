#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace quelda {

// Running the desktop's helper commands (update-mime-database, xdg-mime, gio and the like) through
// one small interface, so that tests can record the calls instead of running them.
class ProgramRunner {
 public:
  // Variables set for the command on top of this process's environment ("NAME" -> value).
  using Environment = std::map<std::string, std::string>;

  virtual ~ProgramRunner() = default;
  // Nothing when the command cannot be started (for example when it is not installed).
  virtual std::optional<ProgramRun> Run(const std::vector<std::string>& argv,
                                        const Environment& environment = {}) = 0;
  // Whether a program of this name is there to run.
  virtual bool Available(const std::string& name) = 0;
};

// Runs the commands for real.
class SystemProgramRunner : public ProgramRunner {
 public:
  std::optional<ProgramRun> Run(const std::vector<std::string>& argv,
                                const Environment& environment = {}) override;
  bool Available(const std::string& name) override;
};

// Writes every call down and runs nothing. Only the programs given to MakeAvailable exist; each
// answers with exit code 0 and empty output unless an answer was set for its exact command line.
class RecordingProgramRunner : public ProgramRunner {
 public:
  struct Call {
    std::vector<std::string> argv;
    Environment environment;
  };

  void MakeAvailable(const std::string& name) { available_.insert(name); }
  void SetAnswer(std::vector<std::string> argv, ProgramRun answer);

  std::optional<ProgramRun> Run(const std::vector<std::string>& argv,
                                const Environment& environment = {}) override;
  bool Available(const std::string& name) override;

  const std::vector<Call>& Calls() const { return calls_; }
  // The calls of one program, in order.
  std::vector<Call> CallsOf(const std::string& name) const;

 private:
  std::set<std::string> available_;
  std::map<std::vector<std::string>, ProgramRun> answers_;
  std::vector<Call> calls_;
};

}  // namespace quelda
