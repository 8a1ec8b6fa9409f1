#pragma once

#include "controllers/print_settings.h"

namespace quelda {

class PrintCanvas;
class PrintMonitor;
class CardDocument;

// The card canvas's pixels per inch, against which the background tiles are counted.
struct ScreenResolution {
  int x = 96;
  int y = 96;
};

// Draws the sheet of cards on the canvas: the crop marks, then every cell column by column, each
// filled with the card's background colour and, as the settings ask, its background picture,
// pictures, text and outline. Between objects, tiles and picture columns it asks the monitor
// whether to stop; a stop ends the drawing with what was drawn so far. True when it ran to the
// end.
bool DrawCardSheet(const CardDocument& info, const PrintSettings& settings, PrintCanvas& canvas,
                   PrintMonitor& monitor, ScreenResolution screen = {});

}  // namespace quelda
