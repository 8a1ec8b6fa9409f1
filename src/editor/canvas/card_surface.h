#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/card_object.h"
#include "document/picture.h"
#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;

// The card as the canvas shows it, in card pixels: the background colour and picture and every
// drawable object, back to front, with the black frame. Changes redraw only the area they touch:
// the background there comes from a cache of the background picture, then every object that
// meets the area is drawn again in its layer. No widgets here: the card view paints this bitmap
// and tests read it.
class CardSurface {
 public:
  explicit CardSurface(CardDocument& info) : info_(info) {}

  const Bitmap& Card() const { return card_; }
  const Bitmap& BackgroundCache() const { return background_; }
  int Width() const { return card_.Width(); }
  int Height() const { return card_.Height(); }

  // A new bitmap of the card's size with everything drawn.
  void Repaint();
  // Draws again every object that meets the area, and whatever those overlap in turn, over the
  // restored background. Returns the area that was drawn (empty when nothing was).
  Rect Redraw(const Rect& area);
  // Redraws what an announced change of one object moved, resized, hid or restyled: the
  // object's own area and every object whose drawn area no longer matches the document.
  Rect Refresh(std::int32_t changedId);
  // Objects left out of the picture (the one being dragged and its tag, drawn on top by the
  // view meanwhile); the areas they leave or rejoin are redrawn. Returns the area drawn.
  Rect Exclude(std::unordered_set<std::int32_t> ids);
  const std::unordered_set<std::int32_t>& Excluded() const { return excluded_; }

  // The area an object covers as the document describes it now; empty when it is not drawn.
  Rect CurrentArea(const CardObject& object) const;
  // The area the object covered when it was last drawn, and the area its drawing may have
  // touched (text glyphs may reach past their extent).
  Rect DrawnArea(std::int32_t id) const;
  Rect PaintedArea(std::int32_t id) const;
  // The object alone on the card colour, as the drag shows it: a picture with its transparency,
  // a text with its font and, for a solid brush, the card colour behind it.
  Bitmap ObjectImage(std::int32_t id) const;

 private:
  bool IsDrawn(const CardObject& object) const;
  Rect CardArea() const { return {0, 0, card_.Width(), card_.Height()}; }
  // Grows the area until no drawn object crosses its edge, so that redrawing inside it leaves
  // everything outside untouched.
  struct Layer {
    std::int32_t id;
    Rect covered;  // where it is drawn now and where it was drawn last
  };
  std::vector<Layer> Layers() const;
  static Rect Closure(Rect area, const std::vector<Layer>& layers);
  void RestoreBackground(const Rect& area);
  void DrawFrame();

  // What the background cache was made from.
  struct BackgroundKey {
    std::shared_ptr<const Picture> picture;
    int width = 0;
    int height = 0;
    ColorRef colour = 0;
    bool operator==(const BackgroundKey&) const = default;
  };

  CardDocument& info_;
  BackgroundKey backgroundKey_;
  Bitmap card_;
  Bitmap background_;
  struct Drawn {
    Rect bounds;
    Rect painted;
  };
  std::unordered_map<std::int32_t, Drawn> drawn_;
  std::unordered_set<std::int32_t> excluded_;
};

}  // namespace quelda
