#pragma once

#include <string>
#include <string_view>

namespace quelda {

// Escapes a query value byte by byte (Windows-1252 bytes): A-Z a-z 0-9 - . _ ~ stay, a blank
// becomes "+", every other byte "%XX" with upper-case digits ("&" gives "%26", "+" "%2B").
std::string EscapeQueryValue(std::string_view bytes);

// root + "?" + key + "=" + value + "&id=" + id, the values escaped.
std::string RequestUrl(const std::string& root, std::string_view key, std::string_view value,
                       std::string_view id);

// The host name of a root address ("http://example.org:8617/x" gives "example.org"; an IPv6
// address keeps no brackets); empty when there is none.
std::string HostOfRoot(std::string_view root);

// Whether the root's host is this computer: "localhost", "::1" or an address of 127.0.0.0/8.
bool RootIsLoopback(std::string_view root);

// Whether credentials may go to the root without a warning: https, or a loopback host.
bool RootKeepsCredentialsPrivate(std::string_view root);

}  // namespace quelda
