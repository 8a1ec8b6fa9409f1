#pragma once

#include <vector>

#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

class Registry;

// Text-table entries of the listing: the mark after a program that runs on Windows only, and
// the sentence that explains it in the program's description.
inline constexpr int kWindowsOnlyMarkText = 3545;
inline constexpr int kWindowsOnlyNoteText = 3546;

// What the e-mail program page knows of a program on this computer.
struct MailProgramListing {
  MailProgram program = MailProgram::kNone;
  // Installed here (Thunderbird, Evolution), or, for a program of Windows, its settings are in
  // the registry store.
  bool found = false;
  // Outlook Express, Outlook and EarthLink TotalAccess: their set-ups write only into the
  // program's own C tree and registry store, where a Windows mail program run through a
  // compatibility layer may read them.
  bool windowsOnly = false;
  // Another program and web mail need nothing installed.
  bool needsNothing = false;
};

// Outlook Express, Outlook and EarthLink TotalAccess.
bool IsWindowsOnlyMailProgram(MailProgram program);

// Every choice of the page, in the order it lists them: the programs installed on this computer,
// the Windows programs whose settings the registry store holds, those that need nothing
// installed, then the Linux programs and the Windows programs not found; choice order within
// each group.
std::vector<MailProgramListing> ListMailPrograms(Registry& registry,
                                                 const LinuxMailOptions& options = {});

}  // namespace quelda
