#pragma once

#include <filesystem>
#include <string>

#include "install/install_report.h"

namespace quelda {

// Putting the running program's executable in its install folder without ever leaving the target
// missing or half written: the bytes go to a temporary file in the same folder, which is made
// executable, flushed and renamed over the target.
struct ExecutablePlacement {
  enum class Outcome { kCopied, kAlreadyInPlace, kFailed };
  Outcome outcome = Outcome::kFailed;
  InstallMessage error{InstallIssue::kCannotWrite, {}, {}};  // what failed, for kFailed
  explicit operator bool() const { return outcome != Outcome::kFailed; }
};

// Nothing is copied when `running` already is `target` (the same device and inode), as when the
// installed copy installs again.
ExecutablePlacement PlaceExecutable(const std::filesystem::path& running,
                                    const std::filesystem::path& target);

// Whether both paths name the same file (device and inode); false when either is missing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace quelda
