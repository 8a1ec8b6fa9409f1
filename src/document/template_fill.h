#pragma once

#include <cstddef>
#include <cstdint>

namespace quelda {

class CardDocument;

// Where the canvas shows the card image: left, top, width and height. All 0 until a canvas has
// been built.
struct CardPlacement {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool IsEmpty() const { return left == 0 && top == 0 && width == 0 && height == 0; }
};

// Fills a design that a template brought with the card's own information: the card size follows
// the template's size mode (object 902), and every information line 1 to 292 is rebuilt from the
// card's items, creating at the default placement the lines the design lacks; a tag shown beside
// its line is hidden while that line has nothing to show.
void FillFromTemplate(CardDocument& card, const CardPlacement& canvasPlacement);

// Reads template file bytes into a document of their own, in template mode; false when the bytes
// are not a whole card file. The document holds only the design: no items, no filled lines.
bool ReadTemplateDesign(const std::uint8_t* data, std::size_t size, CardDocument& design);

// Gives the card the design read by ReadTemplateDesign, filled from the card's information. The
// card keeps its items, its units and its deploy option objects (904, 905, 910), and a line the
// person hid stays hidden, with its tag.
void ApplyTemplateDesign(CardDocument& card, const CardDocument& design,
                         const CardPlacement& canvasPlacement);

}  // namespace quelda
