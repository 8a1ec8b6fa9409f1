// The banner's settings and the address "Test the URL" hands to the shell.
#include "controllers/banner_settings.h"

#include <gtest/gtest.h>

#include "document/card_document.h"

namespace quelda {
namespace {

struct AddressCase {
  const char* destination;
  bool https;
  const char* expected;  // nullptr: refused, the shell is not asked
};

class BannerTestAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(BannerTestAddressTest, OpensOnlyWebAddressesWithAHost) {
  const AddressCase& c = GetParam();
  const std::optional<std::string> address = BannerTestAddress(c.destination, c.https);
  if (c.expected == nullptr) {
    EXPECT_FALSE(address.has_value()) << c.destination << " became " << *address;
  } else {
    ASSERT_TRUE(address.has_value()) << c.destination;
    EXPECT_EQ(*address, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, BannerTestAddressTest,
    testing::Values(
        // The chosen protocol goes before an address typed without one.
        AddressCase{"www.example.org/sale", false, "http://www.example.org/sale"},
        AddressCase{"www.example.org/sale", true, "https://www.example.org/sale"},
        AddressCase{"  shop.example.org  ", true, "https://shop.example.org"},
        // A typed protocol in any case is kept, whatever the list says.
        AddressCase{"HTTPS://Example.org/a?b=c#d", false, "HTTPS://Example.org/a?b=c#d"},
        AddressCase{"http://example.org:8080/", true, "http://example.org:8080/"},
        AddressCase{"http://[2001:db8::1]:443/x", false, "http://[2001:db8::1]:443/x"},
        // "HTTP://" inside the address is part of its path, not its protocol.
        AddressCase{"example.org/?u=HTTP://other.example", false,
                    "http://example.org/?u=HTTP://other.example"},
        // What is not a web address never reaches the shell.
        AddressCase{"", false, nullptr}, AddressCase{"   ", true, nullptr},
        AddressCase{"javascript:alert(1)", false, nullptr},
        AddressCase{"file:///etc/passwd", false, nullptr},
        AddressCase{"mailto:jo@example.org", true, nullptr}, AddressCase{"http://", false, nullptr},
        AddressCase{"https:///path", false, nullptr},
        AddressCase{"http://exa mple.org", false, nullptr},
        AddressCase{"example.org/a b", false, nullptr},
        AddressCase{"http://example.org\n--option", false, nullptr},
        AddressCase{"http://example.org:port/", false, nullptr},
        AddressCase{"http://-oProxyCommand=x/", false, nullptr},
        AddressCase{"http://[::1/", false, nullptr},
        AddressCase{"http://bank.example@other.example/", false, nullptr}));

TEST(BannerSettings, ReadsTheThreeItemsWithTheirDefaults) {
  CardDocument banner;
  BannerSettings settings = ReadBannerSettings(banner);
  EXPECT_EQ(settings.destination, "");
  EXPECT_TRUE(settings.used);
  EXPECT_FALSE(settings.https);

  banner.SetInfo(banner_item::kDestination, "example.org");
  banner.SetInfo(banner_item::kNotUsed, "1");
  banner.SetInfo(banner_item::kProtocol, ProtocolItemText(true));
  settings = ReadBannerSettings(banner);
  EXPECT_EQ(settings.destination, "example.org");
  EXPECT_FALSE(settings.used);
  EXPECT_TRUE(settings.https);
  // Any other value of the use item shows the banner.
  banner.SetInfo(banner_item::kNotUsed, "0");
  EXPECT_TRUE(ReadBannerSettings(banner).used);
}

}  // namespace
}  // namespace quelda
