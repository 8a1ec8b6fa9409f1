#pragma once

#include <optional>
#include <string>

#include "controllers/panel_kind.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

class Dialogs;
class MailServices;

// How a set-up started from the modify-settings window ended.
enum class MailSetupEnd {
  kDeclined,    // the person did not want a signature that only this computer can reach
  kSucceeded,   // the program was set up: the success notes follow
  kManualOnly,  // only the signature file was written: the manual instructions follow
  kFailed,      // an error was shown; nothing follows
};

struct MailSetupRun {
  MailSetupEnd end = MailSetupEnd::kFailed;
  PanelKind notesKind = PanelKind::kNone;  // the notes window to open next, if any
};

// A signature on this computer's own server shows no card to anyone else: asks before one is
// written into a mail program or put on the clipboard; true when it may go ahead.
bool SignatureRootAccepted(MailServices& mail);

// Outlook's last resort when the signature page cannot be written where it belongs: the person
// chooses where (as a program path), or nothing when they cancel.
std::optional<std::string> AskOutlookSignaturePath(Dialogs& dialogs);

// Runs the set-up of a modify-settings kind (Outlook Express, Outlook, EarthLink TotalAccess)
// with the signature page rendered now. Asks first when the page would point at this computer;
// reports what went wrong in a message box.
MailSetupRun RunMailSetup(MailServices& mail, PanelKind kind, bool addToReplies,
                          const std::string& identity);

// Sets up Thunderbird or Evolution at once with the signature page rendered now, after the same
// question about a page on this computer; shows the program's answer, success or trouble.
MailSetupEnd RunLinuxMailSetup(MailServices& mail, MailProgram program);

}  // namespace quelda
