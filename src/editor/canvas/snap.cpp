/*
 * Computes the grid-snap offset for a single coordinate.
 */
#include "editor/canvas/snap.h"

namespace quelda {

int SnapOffset(int coordinate, int spacing, int limit) {
  if (spacing < 2) return 0;
  const int past = coordinate - spacing * (coordinate / spacing);
  // Spacing 8, coordinate 13: past is 5, which exceeds 4, so offset +3 lands on 16.
  const int offset = past <= spacing / 2 ? -past : spacing - past;
  const int snapped = coordinate + offset;
  return snapped > 0 && snapped < limit ? offset : 0;
}

}  // namespace quelda
