// The window colours file from arbitrary bytes (any file a person opens in the colours panel).
// Reading sets only the slots the text names; what the writer writes reads back as the same
// colours, for the colours the bytes name and for ten colours cut from the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "document/colours_file.h"
#include "document/window_colours.h"

namespace {

using quelda::WindowColours;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckReadsBack(const WindowColours& colours) {
  WindowColours again;
  for (const int slot : WindowColours::kSlots) again.Set(slot, ~colours.Get(slot));
  quelda::ReadColoursFileText(quelda::ColoursFileText(colours), again);
  Check(again == colours);
}

// Ten colours from the first forty bytes, as far as they go; the rest keep their defaults.
WindowColours ColoursOfBytes(std::string_view bytes) {
  WindowColours colours;
  for (std::size_t i = 0; i < WindowColours::kSlots.size() && 4 * i + 4 <= bytes.size(); ++i) {
    std::int32_t colour = 0;
    std::memcpy(&colour, bytes.data() + 4 * i, sizeof colour);
    colours.Set(WindowColours::kSlots[i], colour);
  }
  return colours;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  WindowColours read;
  quelda::ReadColoursFileText(text, read);
  // A text that names no colour slot changes nothing.
  if (text.find('=') == std::string_view::npos) Check(read == WindowColours());
  CheckReadsBack(read);
  CheckReadsBack(ColoursOfBytes(text));
  return 0;
}
