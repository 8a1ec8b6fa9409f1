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

// Outgoing mail through an SMTP relay. Each step of the dialogue (connecting, every command and
// the data) gets this long; a relay that stops answering costs one step, not a stuck thread.
inline constexpr std::chrono::seconds kSmtpStepTimeout{30};
// A temporary failure is tried again after the delay, doubled each time, up to the attempts.
inline constexpr int kSmtpAttempts = 5;
inline constexpr std::chrono::seconds kSmtpFirstRetryDelay{60};
// Mails waiting for the relay; beyond it a new mail is marked failed at once.
inline constexpr std::size_t kMaxQueuedMails = 1000;
// A reply line longer than this, or a reply of more lines, is a broken relay (replies are short).
inline constexpr std::size_t kMaxSmtpReplyLineBytes = 4096;
inline constexpr std::size_t kMaxSmtpReplyLines = 100;
// Header lines may be 998 bytes; names and values stay well below.
inline constexpr std::size_t kMaxMailHeaderValueBytes = 900;

}  // namespace quelda::server
