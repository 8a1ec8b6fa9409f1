#pragma once

#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;
struct CardObject;

// The largest card image the renderer makes, each way; a card file that asks for more gets this.
inline constexpr int kMaxCardImageSide = 8192;
// The frame drawn around the selected objects.
inline constexpr ColorRef kSelectionFrameColour = 0x808080;

// Draws one card object onto a surface whose origin is the card's top-left corner, and stores
// the drawn extent in the object (how the canvas and the hit test learn the size of a line).
// A hidden object is not drawn and keeps its size.
void DrawObject(const CardDocument& info, CardObject& object, Bitmap& surface, bool showSelection);

// Repeats the background picture (object 899) over the surface from its top-left corner and
// returns a copy of the painted surface, which the canvas keeps to restore what lies under moved
// objects.
Bitmap DrawBackground(const CardDocument& info, Bitmap& surface);

// The whole card as correspondents see it: background colour and picture, every visible content
// object back to front, and a one-pixel black frame.
Bitmap RenderCardImage(CardDocument& info);

}  // namespace quelda
