#include "server/mail_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/smtp_reply.h"

namespace quelda::server {
namespace {

// Every line break of the message is CR LF, with no lone CR or LF anywhere.
bool OnlyCrlfBreaks(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::vector<std::string> HeaderLines(const std::string& mail) {
  const std::string head = mail.substr(0, mail.find("\r\n\r\n"));
  std::vector<std::string> lines;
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
  if (std::string(c.field) == "from") headers.from = c.value;
  if (std::string(c.field) == "to") headers.to = c.value;
  if (std::string(c.field) == "subject") headers.subject = c.value;
  if (std::string(c.field) == "id") headers.messageId = c.value;
  const std::string mail = ComposeMail(headers, "Hello.\r\n");

  EXPECT_TRUE(OnlyCrlfBreaks(mail));
  const std::vector<std::string> lines = HeaderLines(mail);
  EXPECT_EQ(lines.size(), 8u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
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
INSTANTIATE_TEST_SUITE_P(Values, CrlfLineEnds,
                         ::testing::Values(TextCase{"", "\r\n"}, TextCase{"a", "a\r\n"},
                                           TextCase{"a\r\n", "a\r\n"},
                                           TextCase{"a\nb\n", "a\r\nb\r\n"},
                                           TextCase{"a\rb", "a\r\nb\r\n"},
                                           TextCase{"a\n\rb", "a\r\n\r\nb\r\n"},
                                           TextCase{"a\r\r\nb", "a\r\n\r\nb\r\n"}));

class DotStuffing : public ::testing::TestWithParam<TextCase> {};
TEST_P(DotStuffing, DoublesLeadingDots) {
  EXPECT_EQ(DotStuffed(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Values, DotStuffing,
                         ::testing::Values(TextCase{".\r\n", "..\r\n"},
                                           TextCase{"a.b\r\n", "a.b\r\n"},
                                           TextCase{".a\r\n..b\r\nc.\r\n", "..a\r\n...b\r\nc.\r\n"},
                                           TextCase{"x\r\n.", "x\r\n..\r\n"}, TextCase{"", "\r\n"},
                                           TextCase{"a\r\n\r\n.\r\n", "a\r\n\r\n..\r\n"}));

struct ReplyCase {
  std::vector<std::string> lines;
  SmtpReplyReader::State state;  // after the last line
  int code;
  std::string text;
};

class ReplyLines : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyLines, Parse) {
  const ReplyCase& c = GetParam();
  SmtpReplyReader reader;
  SmtpReplyReader::State state = SmtpReplyReader::State::kNeedMore;
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    state = reader.AddLine(c.lines[i]);
    if (i + 1 < c.lines.size()) {
      ASSERT_EQ(state, SmtpReplyReader::State::kNeedMore) << "line " << i;
    }
  }
  EXPECT_EQ(state, c.state);
  if (c.state == SmtpReplyReader::State::kComplete) {
    EXPECT_EQ(reader.Reply().code, c.code);
    EXPECT_EQ(reader.Reply().text, c.text);
  }
}

using State = SmtpReplyReader::State;
INSTANTIATE_TEST_SUITE_P(
    Values, ReplyLines,
    ::testing::Values(ReplyCase{{"220 ready"}, State::kComplete, 220, "ready"},
                      ReplyCase{{"250"}, State::kComplete, 250, ""},
                      ReplyCase{{"250-a", "250-b", "250 c"}, State::kComplete, 250, "a\nb\nc"},
                      ReplyCase{{"250-a", "251 b"}, State::kMalformed, 0, ""},
                      ReplyCase{{"hello"}, State::kMalformed, 0, ""},
                      ReplyCase{{"25"}, State::kMalformed, 0, ""},
                      ReplyCase{{"650 out of range"}, State::kMalformed, 0, ""},
                      ReplyCase{{"199 too low"}, State::kMalformed, 0, ""},
                      ReplyCase{{"250x"}, State::kMalformed, 0, ""},
                      ReplyCase{
                          {"550 5.1.1 no such user"}, State::kComplete, 550, "5.1.1 no such user"},
                      ReplyCase{{"250-a"}, State::kNeedMore, 0, ""}));

TEST(ReplyLines, AReplyOfEndlessLinesIsMalformed) {
  SmtpReplyReader reader;
  SmtpReplyReader::State state = SmtpReplyReader::State::kNeedMore;
  for (int i = 0; i < 100000 && state == SmtpReplyReader::State::kNeedMore; ++i)
    state = reader.AddLine("250-more");
  EXPECT_EQ(state, SmtpReplyReader::State::kMalformed);
}

}  // namespace
}  // namespace quelda::server
