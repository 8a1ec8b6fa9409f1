#pragma once

#include <string>
#include <vector>

namespace quelda {

// What MergeCardsCommand returns for a wrong command line, for the caller to show the usage.
inline constexpr int kMergeUsageError = -1;

// quelda-card merge TEMPLATE.at PEOPLE.csv OUTDIR [--render gif|png] [--lossy]
// Writes OUTDIR/NNNN.ac for every data row of the sheet, in the template's design, and with
// --render the card image beside it. Refusals go to standard error, one line each; on a terminal
// a progress line shows how far the run is. args are the words after "merge". Returns the exit
// status: 0 every row written, 1 some rows refused, 2 nothing done (an unreadable template or
// sheet, a header that names something unknown, an output folder that cannot be made), or
// kMergeUsageError.
int MergeCardsCommand(const std::vector<std::string>& args);

}  // namespace quelda
