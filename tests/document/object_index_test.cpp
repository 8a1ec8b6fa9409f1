#include "document/object_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace quelda {
namespace {

// The index against a plain map over many ids, negative and clustered ones included, through
// several growths of the table.
TEST(ObjectIndex, AgreesWithAMap) {
  ObjectIndex index;
  std::map<std::int32_t, std::size_t> expected;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> anyId(-100000, 100000);
  for (std::size_t i = 0; i < 5000; ++i) {
    const std::int32_t id = i % 3 == 0 ? static_cast<std::int32_t>(i) : anyId(random);
    index.Add(id, i);
    expected[id] = i;
  }
  for (const auto& [id, position] : expected)
    EXPECT_EQ(index.Find(id), static_cast<std::ptrdiff_t>(position)) << id;
  for (std::int32_t missing : {100001, -100001, 2147483647, -2147483647 - 1})
    EXPECT_EQ(index.Find(missing), ObjectIndex::kMissing);
  index.Clear();
  EXPECT_EQ(index.Find(0), ObjectIndex::kMissing);
}

}  // namespace
}  // namespace quelda
