#pragma once

#include <string>
#include <vector>

namespace quelda {

// quelda-card print CARD OUT.pdf [--single] [--outlines] [--crop-marks]
//                                [--text-only|--graphics-only]
// Writes the card's sheet as a PDF at 600 dpi with the print settings stored for this person
// (or the defaults) in the units of the units setting; the options switch on what they name.
// args are the words after "print". Returns the exit status: 0 written, 1 unreadable card or
// unwritable file, 2 a wrong command line.
int PrintCardSheetCommand(const std::vector<std::string>& args);

}  // namespace quelda
