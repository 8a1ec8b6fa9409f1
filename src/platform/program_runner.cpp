/*
 * SystemProgramRunner turns the name-to-value map into "NAME=value" entries and runs the command
 * through RunProgram with a 30-second limit. RecordingProgramRunner writes down every call, runs
 * nothing, and answers from the table that SetAnswer fills.
 */
#include "platform/program_runner.h"

namespace quelda {

std::optional<ProgramRun> SystemProgramRunner::Run(const std::vector<std::string>& argv,
                                                   const Environment& environment) {
  std::vector<std::string> variables;
  // The map is ordered, so the entries come out sorted by name.
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
  return RunProgram(argv, std::chrono::seconds(30), variables);
}

bool SystemProgramRunner::Available(const std::string& name) { return ProgramOnPath(name); }

void RecordingProgramRunner::SetAnswer(std::vector<std::string> argv, ProgramRun answer) {
  // Setting an answer for the same command line again replaces the earlier answer.
  answers_[std::move(argv)] = std::move(answer);
}

std::optional<ProgramRun> RecordingProgramRunner::Run(const std::vector<std::string>& argv,
                                                      const Environment& environment) {
  // The call is recorded before the availability check, so calls to unavailable programs still
  // appear in Calls and CallsOf.
  calls_.push_back({argv, environment});
  if (argv.empty() || !Available(argv.front())) return std::nullopt;
  // Answers are matched on the whole argument list; the environment does not take part in the
  // match.
  if (const auto answer = answers_.find(argv); answer != answers_.end()) return answer->second;
  return ProgramRun{0, {}};
}

bool RecordingProgramRunner::Available(const std::string& name) {
  return available_.count(name) != 0;
}

std::vector<RecordingProgramRunner::Call> RecordingProgramRunner::CallsOf(
    const std::string& name) const {
  std::vector<Call> found;
  for (const Call& call : calls_)
    if (!call.argv.empty() && call.argv.front() == name) found.push_back(call);
  return found;
}

}  // namespace quelda
