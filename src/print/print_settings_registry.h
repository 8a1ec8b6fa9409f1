#pragma once

#include "controllers/print_settings.h"

namespace quelda {

class Registry;

// The print settings kept under their own key of the current user's hive, all as strings:
// "printVars1" to "printVars6" the inch set's paper, card and margin values and "printVars7" to
// "printVars12" the millimetre set's; "printVarsAdd1" to "printVarsAdd4" the inch set's rows,
// columns and gaps and "printVarsAdd7" to "printVarsAdd10" the millimetre set's (5, 6, 11 and 12
// are written empty); "printVarsOpt" the five switches as "1" or "0" (outlines, graphics, text,
// crop marks, single card). The units in use are not kept here.

// Opens the key, creating it when missing; a value that is absent or not a string leaves what
// `settings` holds.
void ReadPrintSettings(Registry& registry, PrintSettings& settings);
// Writes all 25 values; a value that cannot be written is skipped.
void WritePrintSettings(Registry& registry, const PrintSettings& settings);

}  // namespace quelda
