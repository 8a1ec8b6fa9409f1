#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// A variable's value, or nothing when it is not defined.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The folders that the Windows variables USERPROFILE, APPDATA, SystemRoot and windir name, as
// paths of the private C tree (compared without regard to case), so that a path composed from
// them stays inside the program's own tree. Nothing for any other name.
std::optional<std::string> CTreeVariable(std::string_view name);

// The name of this computer's account, as the profile folder is named after it.
std::string AccountUserName();

// The C tree's variables first, then the process environment (UTF-8 turned to Windows-1252).
std::optional<std::string> ProgramEnvironment(std::string_view name);

// Replaces every reference "%" name "%" by the variable's value; an undefined or empty name is
// replaced by nothing, and a lone "%" is kept. The text is read once from left to right and a
// value is never scanned again, so a value holding "%" signs (or naming itself) is kept as it is
// and the expansion always ends.
std::string ExpandEnvironmentVariables(std::string_view text,
                                       const EnvironmentLookup& lookup = ProgramEnvironment);

}  // namespace quelda
