#pragma once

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

}  // namespace quelda
