#pragma once

#include <array>

namespace quelda {

// The four buttons of the navigation panel, numbered as DimButton and UndimButton take them.
enum class NavigationButton { kHome = 1, kBack = 2, kNext = 3, kDeploy = 4 };

struct NavigationButtonState {
  bool dimmed = false;
  int captionTextId = 0;
};

// States of Home, Back, Next and Deploy (in that order) for a page number and page level.
std::array<NavigationButtonState, 4> NavigationStates(int page, int pageLevel);

struct NavigationLayout {
  int buttonWidth = 0;
  int buttonHeight = 0;
  int top = 0;
  std::array<int, 4> lefts{};
};

// Geometry of the four buttons in a strip of the given width: every button is as wide as the
// widest caption plus the picture plus 48, as high as the taller of caption and picture plus 7;
// the row is centred (at least 7 pixels from the left edge) with 10 pixels between buttons.
NavigationLayout LayOutNavigation(int stripWidth, int widestCaption, int captionHeight,
                                  int pictureWidth, int pictureHeight);

}  // namespace quelda
