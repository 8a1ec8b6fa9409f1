// The server's answer of view counts, as the deployed-card page's chart and quelda-card stats read
// it: every day in order, or nothing at all when the answer is not that.
#include "online/view_counts_answer.h"

#include <gtest/gtest.h>

namespace quelda {
namespace {

TEST(ViewCountsAnswer, ReadsEveryDayOldestFirst) {
  const auto days = ReadViewCounts("2026-12-12\t0\t0\t0\n2026-12-13\t17\t4\t123456789012345678\n");
  ASSERT_TRUE(days);
  ASSERT_EQ(days->size(), 2u);
  EXPECT_EQ((*days)[0], (DayViews{"2026-12-12", 0, 0, 0}));
  EXPECT_EQ((*days)[1], (DayViews{"2026-12-13", 17, 4, 123456789012345678}));
  // Line ends as a proxy may rewrite them, and no line break after the last line.
  const auto crlf = ReadViewCounts("2026-12-12\t1\t2\t3\r\n2026-12-13\t4\t5\t6");
  ASSERT_TRUE(crlf);
  EXPECT_EQ(crlf->back(), (DayViews{"2026-12-13", 4, 5, 6}));
}

TEST(ViewCountsAnswer, AnythingElseIsNoAnswer) {
  const char* const cases[] = {
      "",
      "1653",                                          // the refusal code
      "- refused: busy",                               //
      "<h1>The server cannot be reached</h1>",         // a browser error page
      "2026-12-12\t1\t2\n",                            // a count missing
      "2026-12-12\t1\t2\t3\t4\n",                      // one too many
      "2026-12-12 1 2 3\n",                            // blanks, not tabs
      "2026-12-12\t-1\t2\t3\n",                        // a sign
      "2026-12-12\t1\t\t3\n",                          // an empty count
      "2026-12-12\t1234567890123456789\t0\t0\n",       // beyond 18 digits
      "2026-13-12\t1\t2\t3\n",                         // no such month
      "26-12-12\t1\t2\t3\n",                           //
      "2026-12-13\t1\t2\t3\n2026-12-12\t1\t2\t3\n",    // out of order
      "2026-12-13\t1\t2\t3\n2026-12-13\t1\t2\t3\n",    // a day twice
      "2026-12-12\t1\t2\t3\n\n2026-12-13\t1\t2\t3\n",  // an empty line inside
  };
  for (const char* answer : cases) EXPECT_FALSE(ReadViewCounts(answer)) << answer;
}

}  // namespace
}  // namespace quelda
