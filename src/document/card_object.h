#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "document/brush.h"
#include "document/font.h"
#include "document/picture.h"

namespace quelda {

// One (id, text) pair: an information item or an account value.
struct InfoItem {
  std::int32_t id = 0;
  std::string text;  // Windows-1252 bytes, right-trimmed, at most 4096 bytes
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

// One element of the card: a text line, a tag, a picture or a card setting.
struct CardObject {
  std::int32_t id = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // A picture's transparent colour; a text line's click-area index; a value for some settings.
  std::int32_t colour = 0;
  std::optional<Font> font;
  std::optional<Brush> brush;
  // Pictures are never changed in place, only replaced, so objects may share them.
  std::shared_ptr<const Picture> picture;
  bool placed = false;
  bool tagShown = false;
  bool selected = false;
  bool hidden = false;
  std::string text;

  Rect Bounds() const { return {left, top, left + width, top + height}; }
};

}  // namespace quelda
