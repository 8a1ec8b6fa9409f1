/*
 * Builds the e-mail program page's list of choices. For each program in kChoices it records
 * whether the program is Windows-only, needs nothing installed, and was found. It then
 * stable-sorts the records by a group rank, so choices keep kChoices order within each group.
 * Found sends Windows programs to registry lookups and Linux programs to LinuxMailProgramFound,
 * and Group turns the three flags into the rank.
 */
#include "mailsetup/mail_program_listing.h"

#include <algorithm>

#include "mailsetup/earthlink_lookups.h"
#include "mailsetup/express_lookups.h"
#include "mailsetup/office_lookups.h"

namespace quelda {

namespace {

// Choice order; ListMailPrograms keeps it inside each group because its sort is stable.
constexpr MailProgram kChoices[] = {MailProgram::kOutlookExpress, MailProgram::kOutlook,
                                    MailProgram::kEarthLink,      MailProgram::kOther,
                                    MailProgram::kHotmail,        MailProgram::kYahoo,
                                    MailProgram::kThunderbird,    MailProgram::kEvolution};

// A Windows program counts as found when its registry lookup gives something non-empty; a program
// not named in the switch is never found.
bool Found(MailProgram program, Registry& registry, const LinuxMailOptions& options) {
  switch (program) {
    case MailProgram::kOutlookExpress:
      return FindExpressIdentity(registry).Found();
    case MailProgram::kOutlook:
      return !FindOfficeFolders(registry).version.empty();
    case MailProgram::kEarthLink:
      return !FindEarthLinkVersion(registry).empty();
    case MailProgram::kThunderbird:
    case MailProgram::kEvolution:
      return LinuxMailProgramFound(program, options);
    default:
      return false;
  }
}

// Installed programs, Windows programs with settings in the registry store, what needs nothing
// installed, Linux programs not found, Windows programs not found.
int Group(const MailProgramListing& listing) {
  // needsNothing is checked first, so such a choice ranks 2 whatever found says.
  if (listing.needsNothing) return 2;
  if (listing.found) return listing.windowsOnly ? 1 : 0;
  // Example: Thunderbird not found ranks 3 and Outlook not found ranks 4, so not-found Linux
  // programs come before not-found Windows ones.
  return listing.windowsOnly ? 4 : 3;
}

}  // namespace

bool IsWindowsOnlyMailProgram(MailProgram program) {
  return program == MailProgram::kOutlookExpress || program == MailProgram::kOutlook ||
         program == MailProgram::kEarthLink;
}

std::vector<MailProgramListing> ListMailPrograms(Registry& registry,
                                                 const LinuxMailOptions& options) {
  std::vector<MailProgramListing> listings;
  for (const MailProgram program : kChoices) {
    MailProgramListing listing;
    listing.program = program;
    listing.windowsOnly = IsWindowsOnlyMailProgram(program);
    // Whatever is neither Windows-only nor a Linux program is a choice that needs nothing
    // installed.
    listing.needsNothing = !listing.windowsOnly && !IsLinuxMailProgram(program);
    listing.found = Found(program, registry, options);
    listings.push_back(listing);
  }
  // Equal ranks keep kChoices order: when both are found, Outlook Express stays ahead of Outlook.
  std::stable_sort(
      listings.begin(), listings.end(),
      [](const MailProgramListing& a, const MailProgramListing& b) { return Group(a) < Group(b); });
  return listings;
}

}  // namespace quelda
