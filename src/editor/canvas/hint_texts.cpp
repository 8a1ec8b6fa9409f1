#include "editor/canvas/hint_texts.h"

namespace quelda {

std::vector<int> HintTextIds(int code) {
  switch (code) {
    case 3:
      return {1201};
    case 4:
      return {1202};
    case 5:
      return {1206};
    case 6:
      return {1205, 1229};
    case 7:
    case 8:
      return {1204};
    case 9:
      return {1203};
    case 10:
      return {1227};
    case 11:
      return {1209};
    case 12:
      return {1226};
    case 13:
      return {1207};
    case 14:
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
      return {2900 + code - 200};
    case 3200:
    case 3202:
    case 3235:
    case 3241:
      return {code};
    default:
      return {};
  }
}

}  // namespace quelda
