/*
 * Works out where a newly shown tag and its line sit on the card.
 */
#include "document/tag_placement.h"

namespace quelda {

TagPlacement PlaceTagLeftOfLine(std::int32_t lineLeft, std::int32_t lineHeight,
                                std::int32_t tagWidth, std::int32_t gap) {
  const std::int32_t left = lineLeft - lineHeight - tagWidth - gap;
  if (left >= 0) return {left, lineLeft};
  // For example, lineLeft 20, height 10, width 30 and gap 4 give left -24, so the tag sits at 4
  // and the line at 48.
  return {kTagMinimumLeft, lineLeft - left + kTagMinimumLeft};
}

}  // namespace quelda
