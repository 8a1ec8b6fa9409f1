#pragma once

#include <array>
#include <cstdint>

#include "imaging/bitmap.h"
#include "text/colour_slots.h"

namespace quelda {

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
