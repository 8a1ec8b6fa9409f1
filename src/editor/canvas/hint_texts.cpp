/*
 * Maps a tool or command code to the ids of the texts that make up its hint, in the order they are
 * joined; a code not listed gives an empty vector.
 */
#include "editor/canvas/hint_texts.h"

#include "editor/canvas/canvas_tools.h"

namespace quelda {

std::vector<int> HintTextIds(int code) {
  switch (code) {
    case canvas_tool::kMove:
      return {1201};
    case canvas_tool::kFont:
      return {1202};
    case canvas_tool::kInsertPicture:
      return {1206};
    case canvas_tool::kLockOrErase:
      return {1205, 1229};
    case canvas_tool::kBringToFront:
    case canvas_tool::kSendToBack:
      // Both layer-order tools share one hint.
      return {1204};
    case canvas_tool::kSolidOrTransparent:
      return {1203};
    case canvas_tool::kRepaint:
      return {1227};
    case canvas_tool::kSize:
      return {1209};
    case canvas_tool::kPosition:
      return {1226};
    case canvas_tool::kBackgroundColour:
      return {1207};
    case canvas_tool::kTagShowOrHide:
      return {1208};
    case 19:
      return {1240};
    case 21:
      return {1241};
    case 105:
      return {2530};
    case 114:
      return {2531};
    case 115:
      return {2532};
    case 130:
      return {2533};
    case 200:
      return {2900};
    case 203:
      return {2903, 2900};
    case 204:
    case 205:
    case 206:
      // Codes 204 to 206 give 2904 to 2906.
      return {2900 + code - 200};
    case 3200:
    case 3202:
    case 3235:
    case 3241:
      // These four codes are their own text ids.
      return {code};
    default:
      return {};
  }
}

}  // namespace quelda
