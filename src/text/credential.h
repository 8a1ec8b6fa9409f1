#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The credential value: a password (or another secret) enciphered with a keyed byte cipher and
// written as upper-case hexadecimal. It is the "id" value of every request to the service server
// and the form in which a remembered password rests in the settings store. Texts and keys are
// byte strings (Windows-1252); nothing here knows about characters beyond bytes.

namespace quelda {

// The cipher reads the key's second and third bytes to choose table rows.
inline constexpr std::size_t kMinCredentialKeyLength = 3;
// An account name has at least this many characters once normalised.
inline constexpr std::size_t kMinimumAccountName = 3;
// ... and at most this many: the server's limit, which the name fields share.
inline constexpr std::size_t kMaximumAccountName = 32;
// The server's whole answer to a request for a longer name. Unlike the refusal code, it says
// that no such account can exist, not that the name is taken or the password wrong.
inline constexpr std::string_view kNameTooLongAnswer = "- refused: name too long";
// The shortest password the server accepts; shorter ones are refused before any request.
inline constexpr std::size_t kMinimumPassword = 6;
// Every block of the message is enciphered on its own.
inline constexpr std::size_t kCredentialBlockSize = 1024;
// The message starts with the text's length as 4 little-endian bytes.
inline constexpr std::size_t kCredentialLengthPrefixSize = 4;

// Trims leading and trailing bytes of code 32 or less, upper-cases a..z (and nothing else), then
// removes every blank: "  jo smith " gives "JOSMITH". This is the account name the server knows.
std::string NormaliseUserName(std::string_view user_name);

// Enciphers text with key and returns 2 x (4 + text length) upper-case hexadecimal digits.
// A key shorter than kMinCredentialKeyLength cannot choose the cipher's rows: the result is then
// empty, which no valid credential value is.
std::string EncodeCredential(std::string_view text, std::string_view key);

// Reverses EncodeCredential. Digits may be in either case; a pair of characters that is not a
// hexadecimal number is skipped, and a last single character is read alone. Returns empty when
// the input cannot be decoded: fewer than 4 bytes, a length prefix larger than the bytes that
// arrived, or a key shorter than kMinCredentialKeyLength. A foreign value may decode to wrong
// bytes; there is no check sum.
std::string DecodeCredential(std::string_view hex, std::string_view key);

}  // namespace quelda
