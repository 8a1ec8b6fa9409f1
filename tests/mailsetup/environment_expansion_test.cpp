/*
 * Tests ExpandEnvironmentVariables: parameterized cases run %NAME% expansion against a fixed
 * lookup table, and a separate test uses the default lookup with the process environment.
 */
#include "mailsetup/environment_expansion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quelda {
namespace {

struct ExpansionCase {
  const char* name;
  const char* text;
  const char* expanded;
};

class EnvironmentExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(EnvironmentExpansion, Expands) {
  // Some values contain % signs or name variables, so the cases can show that values are inserted
  // as they are.
  const std::map<std::string, std::string, std::less<>> variables = {
      {"HOME", "c:\\Home"}, {"PCT", "50%"}, {"SELF", "%SELF%"}, {"TWO", "%HOME%"}, {"E", ""}};
  // Unknown names return nullopt, which the Undefined case shows expands to nothing.
  const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
  EXPECT_EQ(ExpandEnvironmentVariables(GetParam().text, lookup), GetParam().expanded);
}

// The lambda names each case after its name field, so a failure report shows which case broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentExpansion,
    ::testing::Values(ExpansionCase{"Plain", "c:\\x", "c:\\x"},
                      ExpansionCase{"Start", "%HOME%\\Mail", "c:\\Home\\Mail"},
                      ExpansionCase{"LetterAndLastPercent", "%HOME%x%", "c:\\Homex%"},
                      ExpansionCase{"Undefined", "a%NOPE%b", "ab"},
                      ExpansionCase{"EmptyName", "a%%b", "ab"},
                      ExpansionCase{"EmptyValue", "a%E%b", "ab"},
                      ExpansionCase{"LonePercent", "100%", "100%"},
                      ExpansionCase{"Two", "%HOME%%HOME%", "c:\\Homec:\\Home"},
                      // Values are data: their "%" signs neither pair up with the text's
                      // nor make the expansion run forever.
                      ExpansionCase{"ValueWithPercent", "%PCT%%HOME%", "50%c:\\Home"},
                      ExpansionCase{"ValueNamingItself", "%SELF%", "%SELF%"},
                      ExpansionCase{"ValueNamingAnother", "%TWO%", "%HOME%"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EnvironmentExpansion, WindowsFoldersLeadIntoTheCTree) {
  // Set in the environment too: the C tree's folders win over it.
  setenv("USERPROFILE", "/somewhere/else", 1);
  // The account's user name is needed to build the expected Users paths.
  const std::string user = AccountUserName();
  ASSERT_FALSE(user.empty());
  EXPECT_EQ(ExpandEnvironmentVariables("%USERPROFILE%"), "c:\\Users\\" + user);
  EXPECT_EQ(ExpandEnvironmentVariables("%appdata%\\x"),
            "c:\\Users\\" + user + "\\Application Data\\x");
  EXPECT_EQ(ExpandEnvironmentVariables("%SystemRoot%|%WINDIR%"), "c:\\Windows|c:\\Windows");
  // Unset again so later tests in the process do not see it.
  unsetenv("USERPROFILE");

  setenv("QUELDA_EXPANSION_TEST", "caf\xc3\xa9", 1);  // UTF-8 in, Windows-1252 out
  EXPECT_EQ(ExpandEnvironmentVariables("%QUELDA_EXPANSION_TEST%"), "caf\xe9");
  unsetenv("QUELDA_EXPANSION_TEST");
}

}  // namespace
}  // namespace quelda
