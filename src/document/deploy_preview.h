#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/click_areas.h"
#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;
struct CardObject;
struct DeployOptions;

// GIF bytes per highlight image, slots 1..14 then the street blocks 15..18; empty when the area
// is not clickable.
using HighlightImages = std::array<std::vector<std::uint8_t>, click_area::kHighlightImages>;

// The card as the deploy options window shows it and as the deploy uploads it: the card image,
// one highlight image per clickable area (the card with that area's text in the highlight
// colour), and the click-area indexes written into the card's text lines. A person may also try
// the areas on the preview: pointing at one draws it highlighted.
class DeployPreview {
 public:
  explicit DeployPreview(CardDocument& info) : info_(info) {}

  // Draws the card exactly as correspondents see it and returns it as a GIF (the upload image).
  // Forgets any highlight.
  std::vector<std::uint8_t> RenderPreview();

  // Gives every text line click-area index 0, then marks and draws, within what the options
  // allow, each e-mail or Web slot and each street block, and returns one image per area drawn.
  // A slot is an e-mail slot when its text holds "@", whatever its position.
  HighlightImages BuildHighlights(const DeployOptions& options);

  // Draws a text line in the highlight colour on the preview and gives it the click-area index.
  // False (and nothing changes) for a missing, hidden, blank or picture object.
  bool DrawArea(std::int32_t id, std::int32_t index);

  // Trying the preview. The index of the first clickable line under the point, or 0.
  std::int32_t AreaAt(int x, int y) const;
  // Highlights the area under the pointer, every line of it; elsewhere the highlight goes.
  void PointerMoved(int x, int y);
  void UndoHighlight();
  std::int32_t HighlightedIndex() const { return highlighted_; }

  const Bitmap& Image() const { return preview_; }

 private:
  void DrawText(const CardObject& object);
  void FramePreview();

  CardDocument& info_;
  Bitmap preview_;
  // The preview as rendered, without any highlight; highlights are undone from it exactly.
  Bitmap card_;
  std::int32_t highlighted_ = click_area::kNone;
};

}  // namespace quelda
