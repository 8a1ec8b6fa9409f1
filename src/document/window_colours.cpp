#include "document/window_colours.h"

namespace quelda {

int WindowColours::IndexOf(int slot) {
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    if (kSlots[i] == slot) return static_cast<int>(i);
  return -1;
}

ColorRef WindowColours::DefaultOf(int slot) {
  switch (slot) {
    case colour_slot::kBackground:
      return 0xFFA405;  // page backgrounds, frame borders, splitters
    case colour_slot::kToolBar:
      return 0xC0C0C0;  // tool bars and the style bar
    case colour_slot::kPane:
      return 0x80D0FF;  // work panes
    case colour_slot::kHint:
      return 0xD4F1FD;  // hint panels, lists
    case colour_slot::kInput:
      return 0xFFFFFF;  // input boxes
    case colour_slot::kToolButton:
      return 0xCECECE;  // tool buttons
    case colour_slot::kActiveTool:
      return 0xD4F1FD;  // the active tool button, chosen buttons, style lists
    case colour_slot::kMessageStrip:
      return 0xCECECE;  // the message strip
    case colour_slot::kStrip:
      return 0xC0C0C0;  // button strips
    case colour_slot::kStripButton:
      return 0xCECECE;  // buttons in strips
    case kOutlineSlot:
      return kOutlineColour;
    default:
      return 0;
  }
}

void WindowColours::ResetToDefaults() {
  for (std::size_t i = 0; i < kSlots.size(); ++i) colours_[i] = DefaultOf(kSlots[i]);
}

ColorRef WindowColours::Get(int slot) const {
  if (slot == kOutlineSlot) return kOutlineColour;
  const int index = IndexOf(slot);
  return index < 0 ? 0 : colours_[static_cast<std::size_t>(index)];
}

void WindowColours::Set(int slot, ColorRef colour) {
  const int index = IndexOf(slot);
  if (index >= 0) colours_[static_cast<std::size_t>(index)] = colour;
}

}  // namespace quelda
