#pragma once

#include <cstdint>

namespace quelda {

// Card object ids. The id carries the meaning of an object and is stored in card files, so these
// numbers are part of the file format and never change.
namespace object_id {
inline constexpr std::int32_t kNameLine = 1;
inline constexpr std::int32_t kLastInformationLine = 898;
// Card settings and other objects that are not content: 899 to 999.
inline constexpr std::int32_t kFirstSystemObject = kLastInformationLine + 1;
inline constexpr std::int32_t kLastSystemObject = 999;
inline constexpr std::int32_t kBackgroundPicture = 899;
inline constexpr std::int32_t kBackgroundColour = 900;
inline constexpr std::int32_t kCardGeometry = 901;
inline constexpr std::int32_t kSizeMode = 902;
inline constexpr std::int32_t kDefaultStyle = 903;
inline constexpr std::int32_t kHighlightColour = 904;
inline constexpr std::int32_t kClickOptions = 905;
inline constexpr std::int32_t kBackgroundFullSize = 906;
inline constexpr std::int32_t kSearchOptions = 910;
inline constexpr std::int32_t kFirstPicture = 10000;
inline constexpr std::int32_t kFirstFullSizeCopy = 20000;
inline constexpr std::int32_t kFullSizeCopyOffset = 10000;
inline constexpr std::int32_t kLastFullSizeCopy = 100000;
}  // namespace object_id

// Size mode texts of object 902.
inline constexpr const char* kSizeModeVariable = "1601";
inline constexpr const char* kSizeModeUserUnits = "1602";
inline constexpr const char* kSizeModeFixed = "1603";

// Objects that carry a card setting or a full-size copy: never drawn as content, never hit, never
// counted for default placement.
constexpr bool IsSystemObject(std::int32_t id) {
  return (id >= object_id::kFirstSystemObject && id <= object_id::kLastSystemObject) ||
         (id >= object_id::kFirstFullSizeCopy && id <= object_id::kLastFullSizeCopy);
}

}  // namespace quelda
