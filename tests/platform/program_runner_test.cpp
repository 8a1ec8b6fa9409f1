/*
 * Tests two program runners. SystemProgramRunner really runs sh, with the given variables laid
 * over the inherited environment. RecordingProgramRunner runs nothing: it answers exact argument
 * lists as scripted and records every call, including refused ones.
 */
#include "platform/program_runner.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace quelda {
namespace {

TEST(ProgramRunnerTest, ACommandSeesTheVariablesGivenOnTopOfTheEnvironment) {
  const ScopedEnv home("QUELDA_PROBE_KEPT", "kept");
  const ScopedEnv replaced("QUELDA_PROBE_REPLACED", "old");
  SystemProgramRunner runner;
  // The real-run test depends on sh being found on the host.
  ASSERT_TRUE(runner.Available("sh"));
  const std::optional<ProgramRun> run =
      runner.Run({"sh", "-c",
                  "printf '%s|%s|%s' \"$QUELDA_PROBE_KEPT\" \"$QUELDA_PROBE_REPLACED\" "
                  "\"$QUELDA_PROBE_NEW\""},
                 {{"QUELDA_PROBE_REPLACED", "new value"}, {"QUELDA_PROBE_NEW", "a=b"}});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0);
  EXPECT_EQ(run->output, "kept|new value|a=b");
}

TEST(ProgramRunnerTest, TheRecordingRunnerRunsNothingAndAnswersAsScripted) {
  RecordingProgramRunner runner;
  runner.MakeAvailable("xdg-mime");
  runner.SetAnswer({"xdg-mime", "query", "default", "a/b"}, ProgramRun{0, "x.desktop\n"});
  // The program was never made available, so Run gives no result, yet the call still counts among
  // the three recorded.
  EXPECT_FALSE(runner.Run({"rm", "-rf", "/nothing"}));
  EXPECT_EQ(runner.Run({"xdg-mime", "query", "default", "a/b"})->output, "x.desktop\n");
  // This argument list has no scripted answer, but the program is available, and the run's exit
  // code is 0.
  EXPECT_EQ(
      runner.Run({"xdg-mime", "default", "x.desktop", "a/b"}, {{"XDG_DATA_HOME", "/d"}})->exitCode,
      0);
  ASSERT_EQ(runner.Calls().size(), 3u);
  EXPECT_EQ(runner.Calls()[0].argv.front(), "rm");
  EXPECT_EQ(runner.CallsOf("xdg-mime").size(), 2u);
  EXPECT_EQ(runner.Calls()[2].environment.at("XDG_DATA_HOME"), "/d");
}

}  // namespace
}  // namespace quelda
