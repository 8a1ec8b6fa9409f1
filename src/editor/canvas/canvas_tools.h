#pragma once

#include <array>

namespace quelda {

// The canvas's tool modes and, for the tools without a mode, the hint codes of their buttons.
namespace canvas_tool {
inline constexpr int kMove = 3;
inline constexpr int kFont = 4;
inline constexpr int kInsertPicture = 5;
inline constexpr int kLockOrErase = 6;
inline constexpr int kBringToFront = 7;
inline constexpr int kSendToBack = 8;
inline constexpr int kSolidOrTransparent = 9;
inline constexpr int kRepaint = 10;
inline constexpr int kSize = 11;
inline constexpr int kPosition = 12;
inline constexpr int kBackgroundColour = 13;
inline constexpr int kTagShowOrHide = 14;
}  // namespace canvas_tool

// One button of the tool bar: its tool code and the text of its tool tip.
struct ToolButtonLook {
  int code;
  int textId;
};

// The tool bar from left to right, each button with the text that names its tool (the text table
// lists the names in this order: 120 to 129, then 136 and 144).
inline constexpr std::array<ToolButtonLook, 12> kToolButtons = {{
    {canvas_tool::kMove, 120},
    {canvas_tool::kFont, 121},
    {canvas_tool::kRepaint, 122},
    {canvas_tool::kSolidOrTransparent, 123},
    {canvas_tool::kBringToFront, 124},
    {canvas_tool::kSendToBack, 125},
    {canvas_tool::kLockOrErase, 126},
    {canvas_tool::kInsertPicture, 127},
    {canvas_tool::kBackgroundColour, 128},
    {canvas_tool::kTagShowOrHide, 129},
    {canvas_tool::kSize, 136},
    {canvas_tool::kPosition, 144},
}};

// Tools whose mode acts on the object clicked next.
constexpr bool IsObjectMode(int mode) {
  return mode == canvas_tool::kFont || mode == canvas_tool::kLockOrErase ||
         mode == canvas_tool::kBringToFront || mode == canvas_tool::kSendToBack ||
         mode == canvas_tool::kSolidOrTransparent || mode == canvas_tool::kTagShowOrHide;
}

constexpr bool IsCardFrameMode(int mode) {
  return mode == canvas_tool::kSize || mode == canvas_tool::kPosition;
}

}  // namespace quelda
