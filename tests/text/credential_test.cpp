/*
 * Tests user-name normalisation and a keyed hex encoding whose output is a four-byte length prefix
 * and the text, two upper-case hex digits per byte. Round trips cover text sizes around the
 * 1024-byte block with keys holding control, high and NUL bytes. Fixed values pin the exact
 * output. Decoding is checked for lower-case digits, skipped non-hex pairs, a lone last digit,
 * damaged input and keys that are too short.
 */
#include "text/credential.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

namespace quelda {
namespace {

std::string PatternText(std::size_t size) {
  std::string text(size, '\0');
  // Because 7 is odd, 256 consecutive bytes take every value once; byte 219 is 7·219+3 = 1536, a
  // NUL, so texts of 220 bytes or more contain one.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + 3) % 256);
  return text;
}

std::string ToLower(std::string text) {
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(NormaliseUserName, TrimsUpperCasesAndRemovesBlanks) {
  const std::tuple<std::string, std::string> cases[] = {
      {"  jo smith ", "JOSMITH"},
      {"JO SMITH", "JOSMITH"},
      {"\t\r\njo\n", "JO"},
      {"a b\tc", "AB\tC"},                  // only blanks go from the inside
      {"m\xFCller \xE9", "M\xFCLLER\xE9"},  // letters beyond a..z stay as they are
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [typed, normalised] : cases)
    EXPECT_EQ(NormaliseUserName(typed), normalised) << typed;
}

struct NamedKey {
  const char* name;
  std::string key;
};

class CredentialRoundTrip : public testing::TestWithParam<std::tuple<std::size_t, NamedKey>> {};

TEST_P(CredentialRoundTrip, DecodesWhatWasEncoded) {
  const auto& [size, named_key] = GetParam();
  const std::string& key = named_key.key;
  const std::string text = PatternText(size);
  const std::string encoded = EncodeCredential(text, key);
  // Four prefix bytes plus one per text byte, two digits each: 9 text bytes give 26 digits, and
  // 2044 bytes plus the prefix fill two 1024-byte blocks exactly.
  EXPECT_EQ(encoded.size(), 2 * (4 + size));
  EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(DecodeCredential(encoded, key), text);
}

// 1020 bytes of text fill the first 1024-byte block exactly (the length prefix takes four).
INSTANTIATE_TEST_SUITE_P(
    TextSizesAndKeys, CredentialRoundTrip,
    testing::Combine(
        testing::Values(0, 1, 9, 10, 11, 1019, 1020, 1021, 2044, 3000),
        testing::Values(NamedKey{"UserName", "JOSMITH"}, NamedKey{"Short", "ABC"},
                        NamedKey{"ControlAndHighBytes", std::string("\x01\xFF\x0B", 3)},
                        NamedKey{"TrailingNuls", std::string("A\0\0", 3)},
                        NamedKey{"LongerThanAPassword",
                                 "A VERY LONG KEY THAT IS LONGER THAN MANY A PASSWORD"})),
    [](const testing::TestParamInfo<std::tuple<std::size_t, NamedKey>>& test) {
      // Gives names such as Text9Bytes_KeyShort.
      return "Text" + std::to_string(std::get<0>(test.param)) + "Bytes_Key" +
             std::get<1>(test.param).name;
    });

// Values computed by a separate implementation of the cipher written from its description. The
// server decodes what the program encodes, so a change here breaks every account.
TEST(EncodeCredential, MatchesTheSharedCipher) {
  // Empty text still gives eight digits: the four prefix bytes alone.
  EXPECT_EQ(EncodeCredential("", "JOSMITH"), "D5F0ECF1");
  EXPECT_EQ(EncodeCredential("secret", "JOSMITH"), "A8DA31705981BD43E2FB");
  EXPECT_EQ(EncodeCredential("Passw0rd", "ABC"), "FBFD56FB380C6F681D5C0620");
  std::string two_blocks;
  for (int i = 0; i < 5 * 256; ++i) two_blocks.push_back(static_cast<char>(i % 256));
  const std::string encoded = EncodeCredential(two_blocks, std::string("\x01\xFF\x0B", 3));
  // 1280 text bytes plus the prefix make 1284 bytes, which spill into a second block and give 2568
  // digits; the first and last 20 bytes are pinned.
  ASSERT_EQ(encoded.size(), 2568u);
  EXPECT_EQ(encoded.substr(0, 40), "02322A7A2B2373A29AEA9B93E3160E5E0F075786");
  EXPECT_EQ(encoded.substr(encoded.size() - 40), "7BAAA2F2A39BEB1E1666170F5F8E86D687FECFFF");
}

TEST(EncodeCredential, IsDeterministicAndUsesEveryKeyByte) {
  EXPECT_EQ(EncodeCredential("password", "JOSMITH"), EncodeCredential("password", "JOSMITH"));
  EXPECT_NE(EncodeCredential("password", "JOSMITH"), EncodeCredential("password", "JOSMITX"));
  // A key one byte longer changes the output too, so the key's length counts.
  EXPECT_NE(EncodeCredential("password", "JOSMITH"), EncodeCredential("password", "JOSMITHS"));
}

TEST(EncodeCredential, KeyOfFewerThanThreeBytesGivesNoValue) {
  // Keys of zero, one and two bytes each give an empty string, both when encoding and when
  // decoding.
  for (const std::string key : {"", "A", "AB"}) {
    EXPECT_EQ(EncodeCredential("password", key), "") << key;
    EXPECT_EQ(DecodeCredential("D5F0ECF1", key), "") << key;
  }
}

TEST(DecodeCredential, ReadsLowerCaseDigits) {
  const std::string encoded = EncodeCredential("Passw0rd", "ABC");
  EXPECT_EQ(DecodeCredential(ToLower(encoded), "ABC"), "Passw0rd");
}

TEST(DecodeCredential, SkipsPairsThatAreNotHexadecimal) {
  const std::string encoded = EncodeCredential("Passw0rd", "ABC");
  // The inserts sit at even offsets, so the real digit pairs stay aligned and each junk pair is
  // dropped whole.
  const std::string noisy = "zz" + encoded.substr(0, 6) + "G1" + encoded.substr(6) + " x";
  EXPECT_EQ(DecodeCredential(noisy, "ABC"), "Passw0rd");
}

// A lone last character is a one-digit byte: a value ending in "0F" still decodes without its "0".
TEST(DecodeCredential, ReadsALoneLastDigit) {
  for (int n = 1; n < 256; ++n) {
    const std::string text(12, static_cast<char>(n));
    const std::string encoded = EncodeCredential(text, "JOSMITH");
    // Looks for an encoding whose last byte has 0 as its high digit; dropping that 0 leaves a lone
    // last digit.
    if (encoded[encoded.size() - 2] != '0') continue;
    const std::string shortened = encoded.substr(0, encoded.size() - 2) + encoded.back();
    EXPECT_EQ(DecodeCredential(shortened, "JOSMITH"), text);
    // One such case is enough.
    return;
  }
  FAIL() << "no encoding ending in a 0 digit found";
}

TEST(DecodeCredential, DamagedValuesGiveNothing) {
  const std::string encoded = EncodeCredential("secret", "JOSMITH");
  // Twelve digits are six bytes: the four-byte prefix and two of the six text bytes.
  const std::string cases[] = {
      "",                        // no bytes
      "D5F0EC",                  // fewer than 4 bytes
      "not hexadecimal at all",  // every pair skipped
      encoded.substr(0, 12),     // cut short: the length prefix asks for more bytes than arrived
  };
  for (const std::string& damaged : cases)
    EXPECT_EQ(DecodeCredential(damaged, "JOSMITH"), "") << damaged;
}

TEST(DecodeCredential, WrongKeyDoesNotGiveTheText) {
  const std::string encoded = EncodeCredential("secret", "JOSMITH");
  EXPECT_NE(DecodeCredential(encoded, "JOSMITX"), "secret");
}

}  // namespace
}  // namespace quelda
