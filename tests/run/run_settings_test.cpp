#include <gtest/gtest.h>

#include <cstdint>

#include "run/run_settings.h"

namespace cardset {
namespace {

TEST(deck_size_check, compares_signed) {
  EXPECT_FALSE(deck_too_small(3, 3));
  EXPECT_TRUE(deck_too_small(3, 4));
  EXPECT_FALSE(deck_too_small(0, 0));
  EXPECT_FALSE(deck_too_small(0, -5));
  EXPECT_FALSE(deck_too_small(0, INT32_MIN));
}

}  // namespace
}  // namespace cardset
