#pragma once

#include <string>

namespace quelda {

// How a set-up of an e-mail program ended; the window that started it reacts to it.
enum class SetupOutcome {
  kDone,            // everything written: show the success notes
  kManualOnly,      // the program's settings were not found: only the signature file was
                    // written; show the manual instructions instead
  kPageNotWritten,  // the Outlook signature page could not be written anywhere
  kError,           // stopped by an error, before any registry change; show `message`
};

struct SetupResult {
  SetupOutcome outcome = SetupOutcome::kDone;
  std::string message;
  explicit operator bool() const { return outcome == SetupOutcome::kDone; }
};

}  // namespace quelda
