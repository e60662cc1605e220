#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "deal/walk_rule.h"

namespace cardset {
namespace {

TEST(draw_scale, is_the_double_nearest_one_over_32767) {
  EXPECT_EQ(32767.0 * draw_scale, 1.0);
  EXPECT_EQ(draw_scale, 1.0 / 32767.0);
}

TEST(draw_test, passes_values_from_zero_up_to_a_bound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, std::int32_t> rows[] = {
      {-1.0, -1},      {-1e-300, -1},     {0.0, 0},     {-0.0, 0},       {draw_scale / 2, 0},
      {draw_scale, 1}, {0.25, 8191},      {0.5, 16383}, {0.75, 24575},   {1.0, 32767},
      {1e308, 32767},  {HUGE_VAL, 32767}, {nan, 32767}, {-HUGE_VAL, -1},
  };
  for (const auto& [p, largest] : rows) {
    EXPECT_EQ(largest_passing_value(p), largest) << p;
    // The bound agrees with the plain test at every value.
    for (std::int32_t r = 0; r <= 32767; ++r) {
      const bool passes = !(static_cast<double>(r) * draw_scale > p);
      ASSERT_EQ(passes, r <= largest) << p << " " << r;
    }
  }
}

TEST(recycle_limit, is_three_quarters_truncated) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 7}, {INT32_MAX, 1610612735}};
  for (const auto& [n, limit] : rows) EXPECT_EQ(recycle_limit(n), limit) << n;
}

}  // namespace
}  // namespace cardset
