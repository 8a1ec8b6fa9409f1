#pragma once

namespace quelda {

// The document kinds: a business card or a banner ad.
inline constexpr int kCardDocument = 1;
inline constexpr int kBannerDocument = 2;

}  // namespace quelda
