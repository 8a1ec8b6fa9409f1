#pragma once

#include <array>
#include <cstdint>

#include "imaging/bitmap.h"

namespace quelda {

// The slots of the ten window colours, as the settings and the colour scheme files name them.
namespace colour_slot {
inline constexpr int kToolBar = 117;       // the canvas tool bar, the style bar
inline constexpr int kPane = 118;          // work panes
inline constexpr int kHint = 119;          // hint panels, inputs while busy, list faces
inline constexpr int kInput = 120;         // input boxes of the information pages
inline constexpr int kBackground = 121;    // page backgrounds, frame borders, splitters
inline constexpr int kToolButton = 122;    // tool buttons
inline constexpr int kActiveTool = 123;    // the active tool button, chosen buttons, style lists
inline constexpr int kMessageStrip = 126;  // the message strip under the page area
inline constexpr int kStrip = 127;         // button strips
inline constexpr int kStripButton = 128;   // buttons in strips
}  // namespace colour_slot

// The ten adjustable interface colours, addressed by their slot numbers (117 to 128, without 124
// and 125). Every panel takes its colours from them.
class WindowColours {
 public:
  static constexpr std::array<int, 10> kSlots = {
      colour_slot::kToolBar,    colour_slot::kPane,         colour_slot::kHint,
      colour_slot::kInput,      colour_slot::kBackground,   colour_slot::kToolButton,
      colour_slot::kActiveTool, colour_slot::kMessageStrip, colour_slot::kStrip,
      colour_slot::kStripButton};
  // The fixed outline colour of the canvas.
  static constexpr int kOutlineSlot = 125;
  static constexpr ColorRef kOutlineColour = 0x808080;

  WindowColours() { ResetToDefaults(); }

  void ResetToDefaults();
  static ColorRef DefaultOf(int slot);
  // The colour of a slot; the outline slot gives grey; an unknown slot gives black.
  ColorRef Get(int slot) const;
  // Sets a slot's colour; an unknown slot is ignored.
  void Set(int slot, ColorRef colour);

  bool operator==(const WindowColours&) const = default;

 private:
  static int IndexOf(int slot);
  std::array<ColorRef, kSlots.size()> colours_{};
};

}  // namespace quelda
