/*
 * Puts 10,000 addresses into an AddressSet and checks that Insert returns true for a new address
 * and false for a known one, even after the set has grown.
 */
#include "base/address_set.h"

#include <gtest/gtest.h>

namespace tvn {
namespace {

TEST(AddressSet, KeepsEachAddressOnceAsItGrows) {
  const std::vector<int64_t> objects(10'000);
  AddressSet set;
  for (const int64_t& object : objects) EXPECT_TRUE(set.Insert(&object));
  int again = 0;
  for (const int64_t& object : objects) again += set.Insert(&object);
  EXPECT_EQ(again, 0);
  const int64_t another = 0;
  EXPECT_TRUE(set.Insert(&another));
  EXPECT_FALSE(set.Insert(&another));
}

}  // namespace
}  // namespace tvn
