#pragma once

#include <chrono>
#include <cstddef>

// Every limit the server applies to what clients send, in one place.
namespace quelda::server {

// Request framing.
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
// The largest body any request may carry; each key has its own, smaller or equal, limit below.
inline constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxCardImageBytes = 512 * 1024;
inline constexpr std::size_t kMaxHighlightImageBytes = 512 * 1024;
inline constexpr std::size_t kMaxBannerImageBytes = 512 * 1024;
// Card descriptions carry no pictures, so even a full card stays far below this.
inline constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;
// Template descriptions keep their pictures.
inline constexpr std::size_t kMaxTemplateBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxSmallBodyBytes = 4 * 1024;  // reminder, send-password, forms

// Picture sizes we accept, in pixels.
inline constexpr int kMaxCardSide = 2000;
inline constexpr int kMinCardSide = 16;
inline constexpr int kMaxBannerWidth = 2000;
inline constexpr int kMaxBannerHeight = 1000;
inline constexpr int kIconWidth = 96;

// Accounts.
inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMinPasswordLength = 6;
inline constexpr std::size_t kMaxPasswordLength = 256;
inline constexpr std::size_t kMaxCredentialHexLength = 2 * (4 + kMaxPasswordLength);
inline constexpr std::size_t kMaxEmailLength = 254;

// Timeouts: a client gets this long to send a whole request (headers and body), and an idle
// keep-alive connection is closed after it.
inline constexpr std::chrono::seconds kRequestTimeout{20};
inline constexpr std::chrono::seconds kWriteTimeout{20};

// Password reset links.
inline constexpr std::chrono::minutes kResetLinkLifetime{60};

// Failed sign-ins from one address: the first few cost nothing, then each answer waits twice as
// long as the one before, up to the cap; a quiet spell forgets them.
inline constexpr std::chrono::milliseconds kFirstSignInDelay{250};
inline constexpr std::chrono::milliseconds kMaxSignInDelay{8000};
inline constexpr std::chrono::minutes kFailedSignInMemory{15};
inline constexpr std::size_t kMaxThrottledAddresses = 10000;

}  // namespace quelda::server
