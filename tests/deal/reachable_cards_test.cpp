#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deal/reachable_cards.h"
#include "deck/deck.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

deck numbered(std::int32_t count) { return testing::numbered_cards(count, 1); }

// By brute force: whether some visit of the walk from start_state ever draws
// card j, following its visits (steps j + 1, j + 1 + N, ...) until the
// state's low 31 bits, all that a value depends on, come round again.
bool card_reachable_by_walking(std::uint32_t start_state, std::int32_t deck_size, std::int32_t j,
                               std::uint32_t largest) {
  const random_jump pass = jump_of(static_cast<std::uint64_t>(deck_size));
  const std::uint32_t first = apply_jump(jump_of(static_cast<std::uint64_t>(j) + 1), start_state);
  std::uint32_t state = first;
  do {
    if (random_value_of(state) <= largest) return true;
    state = apply_jump(pass, state);
  } while (((state ^ first) & 0x7FFFFFFF) != 0);
  return false;
}

// The cards a set can reach, from the table, agree card by card with walking
// each card's visits over their whole period: marking sampled cards dealt
// lowers the reachable undealt count by exactly the reachable ones among them.
TEST(reachable_cards, agree_with_a_walk_over_the_whole_period) {
  struct deck_case {
    std::int32_t size;
    std::uint32_t largest;
  };
  // Both ways of listing the positions (passing or failing), both ways of
  // finding them (directly or round the cycle), m = 1 and m = 3.
  const deck_case cases[] = {{1 << 17, 0},  {3 << 17, 0}, {1 << 18, 0},  {1 << 18, 2}, {1 << 20, 5},
                             {1 << 20, 14}, {1 << 22, 0}, {1 << 22, 40}, {3 << 19, 1}};
  for (const deck_case& c : cases) {
    const reach_table reach = make_reach_table(c.size, static_cast<std::int32_t>(c.largest));
    ASSERT_FALSE(every_card_reachable(reach)) << c.size;
    EXPECT_EQ(reach.reachable_in_a_set,
              static_cast<std::int64_t>(c.largest + 1) * 65536 * (c.size >> reach.period_bits));
    for (const std::uint32_t start : {0u, 1u, 0xDEADBEEFu, 0x80000000u}) {
      SCOPED_TRACE(::testing::Message()
                   << c.size << " largest " << c.largest << " start " << start);
      deck cards = numbered(c.size);
      EXPECT_EQ(reachable_undealt(reach, cards, 0, start), reach.reachable_in_a_set);
      // Cards near both ends, across a period boundary, and spread through.
      std::vector<std::int32_t> sample;
      for (std::int32_t j = 0; j < 40; ++j) sample.push_back(j);
      for (std::int32_t j = c.size - 40; j < c.size; ++j) sample.push_back(j);
      for (std::int32_t j = 1000; j < c.size - 40; j += c.size / 500) sample.push_back(j);
      std::uint32_t dealt = 0;
      std::int64_t reachable_dealt = 0;
      for (const std::int32_t j : sample) {
        const bool reachable = card_reachable_by_walking(start, c.size, j, c.largest);
        mark_dealt(cards, j);
        ++dealt;
        reachable_dealt += reachable ? 1 : 0;
      }
      ASSERT_GT(reachable_dealt, 0);
      ASSERT_LT(reachable_dealt, static_cast<std::int64_t>(sample.size()));
      EXPECT_EQ(reachable_undealt(reach, cards, dealt, start),
                reach.reachable_in_a_set - reachable_dealt);
    }
  }
}

TEST(reachable_cards, are_all_cards_where_the_low_bits_cannot_hold_a_value_back) {
  // k <= 16, or a largest passing value that covers every value of bits 16
  // to k - 1, or a deck that holds no power of two above 2^16.
  for (const auto& [size, largest] :
       std::vector<std::pair<std::int32_t, std::int32_t>>{{1 << 16, 0},
                                                          {(1 << 16) * 5, 0},
                                                          {1 << 17, 1},
                                                          {1 << 22, 63},
                                                          {1 << 30, 16383},
                                                          {(1 << 17) + 2, 0},
                                                          {1 << 17, -1}}) {
    EXPECT_TRUE(every_card_reachable(make_reach_table(size, largest))) << size << " " << largest;
  }
  EXPECT_FALSE(every_card_reachable(make_reach_table(1 << 22, 62)));
}

}  // namespace
}  // namespace cardset
