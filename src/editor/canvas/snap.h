#pragma once

namespace quelda {

// The offset that moves a coordinate onto the snap grid of `spacing` pixels: toward the lower
// grid line when the distance to it is at most half the spacing (halves round down), else toward
// the upper one. No offset when the spacing is below 2, or when the snapped coordinate would not
// lie strictly inside 0..limit.
int SnapOffset(int coordinate, int spacing, int limit);

}  // namespace quelda
