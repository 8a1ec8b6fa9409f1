/*
 * Computes the navigation buttons' dimming and captions for a page, and their geometry in the
 * strip, as plain values that the panel then applies.
 */
#include "editor/navigation_layout.h"

#include <algorithm>

#include "document/card_document.h"
#include "panels/main_window_services.h"

namespace quelda {

namespace {

constexpr int kTextHome = 130;
constexpr int kTextBack = 131;
constexpr int kTextNext = 132;
constexpr int kTextDeploy = 133;
constexpr int kTextFinish = 390;
constexpr int kTextDone = 391;

constexpr int kFirstPage = 1;

constexpr int kButtonPadding = 48;
constexpr int kButtonExtraHeight = 7;
constexpr int kButtonSpacing = 10;
constexpr int kRowSpacingTotal = 30;
constexpr int kMinimumLeft = 7;
constexpr int kTopOffset = 2;

}  // namespace

std::array<NavigationButtonState, 4> NavigationStates(int page, int pageLevel) {
  std::array<NavigationButtonState, 4> states;
  auto& [home, back, next, deploy] = states;
  home.captionTextId = kTextHome;
  back.captionTextId = kTextBack;
  // Back is dimmed only on the first page; Next is dimmed on the finished page, where both Next
  // and Deploy read Done.
  back.dimmed = page == kFirstPage;
  next.dimmed = page == kFinishedPage;
  next.captionTextId = page == kModificationPage ? kTextFinish
                       : page == kFinishedPage   ? kTextDone
                                                 : kTextNext;
  deploy.captionTextId = page == kFinishedPage ? kTextDone : kTextDeploy;
  // On page two Home stays live and Deploy is dimmed; elsewhere Home dims only on the first page.
  if (pageLevel == kPageTwoLevel) {
    home.dimmed = false;
    deploy.dimmed = true;
  } else {
    home.dimmed = page == kFirstPage;
    deploy.dimmed = false;
  }
  return states;
}

NavigationLayout LayOutNavigation(int stripWidth, int widestCaption, int captionHeight,
                                  int pictureWidth, int pictureHeight) {
  NavigationLayout layout;
  layout.buttonWidth = widestCaption + pictureWidth + kButtonPadding;
  layout.buttonHeight = std::max(captionHeight, pictureHeight) + kButtonExtraHeight;
  layout.top = layout.buttonHeight / 2 - kTopOffset;
  // Example: with a strip 600 wide and buttons 120 wide, (600 - (480 + 30)) / 2 = 45, so the
  // buttons sit at 45, 175, 305 and 435. On a narrow strip the result goes below 7 and is held at
  // 7.
  const int first =
      std::max(kMinimumLeft, (stripWidth - (4 * layout.buttonWidth + kRowSpacingTotal)) / 2);
  for (int i = 0; i < 4; ++i)
    layout.lefts[static_cast<std::size_t>(i)] = first + i * (layout.buttonWidth + kButtonSpacing);
  return layout;
}

}  // namespace quelda
