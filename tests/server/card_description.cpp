/*
 * Builds the standard test card as the bytes the program uploads. The document gets information
 * fields, placed text lines and two option objects. An optional edit is then applied, and
 * WriteUpload's bytes are returned as a string. PlaceLine sizes each line from its text and stores
 * the click-area index in the line's colour field.
 */
#include "server/card_description.h"

namespace quelda::server::testing {

void PlaceLine(CardDocument& document, int id, const std::string& text, int left, int top,
               int clickIndex) {
  CardObject* line = document.SetObject(id, text);
  line->left = left;
  line->top = top;
  // The width is 8 pixels per character: "Ann Lee" (7 characters) is 56 wide, and every line is 14
  // high.
  line->width = 8 * static_cast<int>(text.size());
  line->height = 14;
  line->colour = clickIndex;
  line->placed = true;
}

std::string CardDescription(const std::function<void(CardDocument&)>& edit) {
  CardDocument document;
  document.SetObject(901, "12,10,336,192");
  document.SetInfo(2, "Ann");
  document.SetInfo(4, "Lee");
  document.SetInfo(7, "Lee & Sons");
  document.SetInfo(15, "1 Main St");
  document.SetInfo(18, "Springfield");
  document.SetInfo(20, "IL");
  document.SetInfo(22, "62701");
  document.SetInfo(39, "555-0100");
  document.SetInfo(73, "ann@example.com");
  document.SetInfo(76, "www.example.com");
  PlaceLine(document, 1, "Ann Lee", 100, 30, 0);
  PlaceLine(document, 7, "Lee & Sons", 100, 10, 0);
  PlaceLine(document, 15, "1 Main St", 10, 120, 1001);
  PlaceLine(document, 18, "Springfield, IL 62701", 10, 136, 1001);
  PlaceLine(document, 73, "ann@example.com", 200, 140, 1);
  PlaceLine(document, 76, "www.example.com", 200, 156, 2);
  document.SetObject(904, "hclr")->colour = 255;
  for (int options : {905, 910}) {
    CardObject* object = document.SetObject(options, options == 905 ? "clks" : "cards, design");
    // Both option objects get zero position and size.
    object->left = object->top = object->width = object->height = 0;
  }
  // The edit runs after every default is set, so it can override or add objects before the bytes
  // are written.
  if (edit) edit(document);
  const std::vector<std::uint8_t> bytes = document.WriteUpload();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace quelda::server::testing
