/*
 * Looks a table text up by id and converts it from Windows-1252 into the QString the widgets show.
 */
#include "panels/main_window_services.h"

#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

QString TextOf(const TextTable& texts, int id) { return ShownText(texts.LookupText(id)); }

}  // namespace quelda
