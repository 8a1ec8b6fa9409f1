/*
 * Tests the mail composer. Header values carrying CR, LF, NUL or overlong text must not add a
 * header line, end the header block early or push text into the body, and every line end in the
 * body must come out as CR LF. Two helpers judge the composed text: one rejects any lone CR or LF,
 * and the other splits everything before the first blank line into header lines. Parameterised
 * suites put each injection value into a single header field and feed text cases to
 * WithCrlfLineEnds.
 */
#include "server/mail_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelda::server {
namespace {

// Every line break of the message is CR LF, with no lone CR or LF anywhere.
bool OnlyCrlfBreaks(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR passes only when the next byte is LF, and an LF only when the byte before it is CR;
    // checking both directions catches "a\n\rb", which fails at the LF at index 1.
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::vector<std::string> HeaderLines(const std::string& mail) {
  const std::string head = mail.substr(0, mail.find("\r\n\r\n"));
  std::vector<std::string> lines;
  // The "<=" keeps a final piece with no break after it. For "A\r\nB" the pieces are "A" and "B",
  // after which start becomes 6 and the loop ends; an empty head gives one empty line.
  for (std::size_t start = 0; start <= head.size();) {
    const auto end = std::min(head.find("\r\n", start), head.size());
    lines.push_back(head.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct InjectionCase {
  const char* field;
  std::string value;
};

class HeaderInjection : public ::testing::TestWithParam<InjectionCase> {};

TEST_P(HeaderInjection, NoValueAddsAHeaderLineOrEndsTheHeaders) {
  MailHeaders headers{"no-reply@cards.test", "erin@example.com", "Your password", 1700000000,
                      "abc@cards.test"};
  const InjectionCase& c = GetParam();
  // The case's field name picks the one header that gets the bad value, and the other headers keep
  // the defaults above.
  if (std::string(c.field) == "from") headers.from = c.value;
  if (std::string(c.field) == "to") headers.to = c.value;
  if (std::string(c.field) == "subject") headers.subject = c.value;
  if (std::string(c.field) == "id") headers.messageId = c.value;
  const std::string mail = ComposeMail(headers, "Hello.\r\n");

  EXPECT_TRUE(OnlyCrlfBreaks(mail));
  const std::vector<std::string> lines = HeaderLines(mail);
  // The composer is expected to give exactly 8 header lines for these headers, so any break that
  // got through a value changes the count.
  EXPECT_EQ(lines.size(), 8u);
  for (const std::string& line : lines) {
    // rfind with position 0 only matches at the start, which makes this a prefix test for a line
    // that begins "Bcc:".
    EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
    // 998 is the line-length limit of the mail format, so the 5000-character subject must not come
    // out as one long line.
    EXPECT_LE(line.size(), 998u);
  }
  // The body is still the body: nothing was pushed into it from a header.
  EXPECT_EQ(mail.substr(mail.find("\r\n\r\n") + 4), "Hello.\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Values, HeaderInjection,
    ::testing::Values(InjectionCase{"to", "a@b.test\r\nBcc: evil@example.com"},
                      InjectionCase{"to", "a@b.test\nBcc: evil@example.com"},
                      InjectionCase{"to", "a@b.test\rBcc: evil@example.com"},
                      InjectionCase{"from", "x@y.test\r\nBcc: evil@example.com"},
                      InjectionCase{"subject", "Hi\r\n\r\nBcc: not a header but a body"},
                      InjectionCase{"subject", std::string("Hi\0Bcc: x", 9)},
                      InjectionCase{"subject", std::string(5000, 'x') + "\nBcc: late@example.com"},
                      InjectionCase{"id", "id@x\r\nBcc: evil@example.com"}));

TEST(ComposeMail, KeepsTheHeadersAndMakesBodyLineEndsCrlf) {
  const std::string mail =
      ComposeMail({"no-reply@cards.test", "erin@example.com", "Your password", 0, "abc@cards.test"},
                  "one\ntwo\rthree");
  EXPECT_NE(mail.find("From: no-reply@cards.test\r\n"), std::string::npos);
  EXPECT_NE(mail.find("To: erin@example.com\r\n"), std::string::npos);
  EXPECT_NE(mail.find("Subject: Your password\r\n"), std::string::npos);
  EXPECT_NE(mail.find("Message-ID: <abc@cards.test>\r\n"), std::string::npos);
  // The lone LF and the lone CR both become CR LF, and a final CR LF is added because the body had
  // none.
  EXPECT_EQ(mail.substr(mail.find("\r\n\r\n") + 4), "one\r\ntwo\r\nthree\r\n");
}

struct TextCase {
  std::string input;
  std::string expected;
};

class CrlfLineEnds : public ::testing::TestWithParam<TextCase> {};
TEST_P(CrlfLineEnds, Converts) {
  EXPECT_EQ(WithCrlfLineEnds(GetParam().input), GetParam().expected);
}
// Empty input still gives one CR LF. "a\n\rb" gives two breaks because LF and CR each count alone,
// while "a\r\r\nb" is a lone CR followed by a CR LF, which also gives two.
INSTANTIATE_TEST_SUITE_P(Values, CrlfLineEnds,
                         ::testing::Values(TextCase{"", "\r\n"}, TextCase{"a", "a\r\n"},
                                           TextCase{"a\r\n", "a\r\n"},
                                           TextCase{"a\nb\n", "a\r\nb\r\n"},
                                           TextCase{"a\rb", "a\r\nb\r\n"},
                                           TextCase{"a\n\rb", "a\r\n\r\nb\r\n"},
                                           TextCase{"a\r\r\nb", "a\r\n\r\nb\r\n"}));

}  // namespace
}  // namespace quelda::server
