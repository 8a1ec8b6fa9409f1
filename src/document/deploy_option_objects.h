#pragma once

#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;
struct DeployOptions;

// The deploy options as the card keeps them, so that the card description tells the service
// server what may be clicked and how the card is found, and a saved card brings them back.
// Each object is created on first use with its name as text.

// Object 905 "clks": left, top, width and height are 1 when e-mail, Web, street clicks or the
// vCard are NOT allowed, else 0.
void WriteClickOptions(CardDocument& info, const DeployOptions& options);
// Object 910, the keywords as its text: left is 1 when the card is NOT shown in search, top 1
// when its text is NOT included; width and height 0.
void WriteSearchOptions(CardDocument& info, const DeployOptions& options);
// Object 904 "hclr" in its colour field, and the holder's current highlight colour.
void WriteHighlightColour(CardDocument& info, ColorRef colour);

}  // namespace quelda
