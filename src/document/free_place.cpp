/*
 * Finds where a new rectangle can sit on the card without covering drawn objects. ObjectArea gives
 * each object's footprint in card pixels. FindFreePlace gathers the non-empty footprints of every
 * object not listed as ignored, then scans candidate top-left corners row by row in kStep-pixel
 * steps and returns the first one that meets none of them.
 */
#include "document/free_place.h"

#include <algorithm>

#include "base/trim.h"
#include "document/card_document.h"
#include "document/object_ids.h"

namespace quelda {

namespace {

// The search's step, in pixels, across and down the card.
constexpr std::int32_t kStep = 4;

// The comparisons are strict, so two rectangles that only share an edge do not meet.
bool Meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

Rect ObjectArea(const CardDocument& info, const CardObject& object) {
  // Hidden and system objects take no room, and the empty rectangle returned here is dropped by
  // the size test in FindFreePlace.
  if (object.hidden || IsSystemObject(object.id)) return {};
  if (object.picture) {
    return {object.left, object.top, object.left + object.picture->bitmap.Width(),
            object.top + object.picture->bitmap.Height()};
  }
  // A line that is only whitespace counts as blank; a line with no font of its own is measured in
  // the default line font.
  if (Trim(object.text).empty()) return {};
  const CardDocument::Extent extent =
      info.MeasureText(object.font ? *object.font : DefaultLineFont(), object.text);
  return {object.left, object.top, object.left + extent.width, object.top + extent.height};
}

std::optional<FreePlace> FindFreePlace(const CardDocument& info, std::int32_t width,
                                       std::int32_t height, std::int32_t margin,
                                       const std::vector<std::int32_t>& ignored) {
  std::vector<Rect> taken;
  for (const CardObject& object : info.Objects()) {
    if (std::find(ignored.begin(), ignored.end(), object.id) != ignored.end()) continue;
    const Rect area = ObjectArea(info, object);
    // Only areas with positive width and height count as obstacles.
    if (area.right > area.left && area.bottom > area.top) taken.push_back(area);
  }
  // When width plus two margins is wider than the card, lastLeft falls below margin and no column
  // is tried; the same holds for rows, so the result is nullopt.
  const std::int32_t lastLeft = info.CardWidth() - margin - width;
  const std::int32_t lastTop = info.CardHeight() - margin - height;
  for (std::int32_t top = margin; top <= lastTop; top += kStep) {
    for (std::int32_t left = margin; left <= lastLeft; left += kStep) {
      const Rect wanted{left, top, left + width, top + height};
      const auto blocker = std::find_if(taken.begin(), taken.end(),
                                        [&wanted](const Rect& r) { return Meets(r, wanted); });
      if (blocker == taken.end()) return FreePlace{left, top};
      // Nothing left of the blocker's right edge can fit on this row at this height.
      left = std::max(left, blocker->right - kStep);
    }
  }
  return std::nullopt;
}

}  // namespace quelda
