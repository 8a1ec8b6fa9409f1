#pragma once

#include <string>
#include <vector>

namespace quelda {

// quelda-card signature NAME [--html|--text] [--replies] [--server URL] [--display-name TEXT]
// [--icon]: prints the signature of account NAME as "Copy signature for web mail" puts it on the
// clipboard: the HTML (the card live from the server, linked to the information page, and the
// banner) or the plain text. The signature is the same on replies and forwards, so --replies
// changes nothing here; it is taken so that one command line serves both commands. The server is
// --server, else QUELDA_SERVER_ROOT, else the program's stored setting, else the local server;
// card or icon as the program's stored setting says unless --icon. 2 for a bad command line.
int PrintSignature(const std::vector<std::string>& arguments);

// quelda-card setup-mail thunderbird|evolution --name NAME [--profile DIR] [--no-replies]
// [--server URL] [--display-name TEXT] [--icon] | --remove [--profile DIR]: the native set-up of
// the e-mail program page without the window, for the account NAME's signature, added to replies
// and forwards unless --no-replies. --profile names the Thunderbird profile folder (else the one
// in use under the home folder) or Evolution's folder (else ~/.config/evolution). --remove puts
// back what the set-up replaced. Prints the program's message: 0 when done, 1 when refused (for
// example while Thunderbird runs on the profile), 2 for a bad command line.
int SetUpMailProgram(const std::vector<std::string>& arguments);

}  // namespace quelda
