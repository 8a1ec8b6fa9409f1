#pragma once

#include <gtest/gtest.h>

#include "support/corpora.h"

namespace quelda::test {

// A test that reads the public corpora: skipped, naming the setting, when they are absent.
class CorporaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CorporaDir()) GTEST_SKIP() << CorporaNotFound();
  }
};

}  // namespace quelda::test
