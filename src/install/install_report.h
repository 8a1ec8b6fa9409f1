#pragma once

#include <string>
#include <vector>

namespace quelda {

// What an install or uninstall could not do, or notes on the way. The program words them from
// its text table; `subject` is the file, folder or command concerned, `reason` the system's
// explanation where there is one.
enum class InstallIssue {
  kCannotCreateFolder,
  kCannotRead,
  kCannotWriteIn,  // a folder
  kCannotWrite,
  kCannotReplace,
  kNoIcon,
  kCommandFailed,
  kRegistryNotWritten,
  kCannotRewrite,
  kRegistryStillThere,
  kStillThere,
  kCannotInstallHere,  // the program has no install procedure in this environment
  // Notes, never failures:
  kCommandMissing,
  kShortcutNotTrusted,
};

struct InstallMessage {
  InstallIssue issue;
  std::string subject;
  std::string reason;
  bool operator==(const InstallMessage&) const = default;
};

// How an install or uninstall went. `ok` only when every step succeeded; a desktop that lacks
// one of the helper commands is noted, not failed, since its files are in place for it.
struct InstallReport {
  bool ok = false;
  std::vector<InstallMessage> failures;
  std::vector<InstallMessage> notes;
  explicit operator bool() const { return ok; }
};

}  // namespace quelda
