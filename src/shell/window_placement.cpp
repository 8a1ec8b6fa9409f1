/*
 * Centres a fixed-size main window on the screen, or fills an axis the window would not fit.
 */
#include "shell/window_placement.h"

namespace quelda {

namespace {
constexpr int kWindowWidth = 816;
constexpr int kWindowHeight = 600;
constexpr int kWideScreen = 799;
constexpr int kTallScreen = 599;
}  // namespace

WindowPlacement PlaceMainWindow(int screenWidth, int screenHeight) {
  WindowPlacement placement;
  // Example: on a 1024 by 768 screen, left is (1024-816)/2 = 104 and top is (768-600)/2 = 84. On a
  // 640 by 480 screen the placement is 640 by 480 at 0,0.
  if (screenWidth > kWideScreen) {
    placement.width = kWindowWidth;
    placement.left = (screenWidth - kWindowWidth) / 2;
  } else {
    placement.width = screenWidth;
  }
  if (screenHeight > kTallScreen) {
    placement.height = kWindowHeight;
    placement.top = (screenHeight - kWindowHeight) / 2;
  } else {
    placement.height = screenHeight;
  }
  return placement;
}

}  // namespace quelda
