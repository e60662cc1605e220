#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deal/passing_walk.h"
#include "deck/deck.h"
#include "support/allocation_faults.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace cardset {
namespace {

using testing::numbered_cards;
using testing::recorder;
using testing::run_draws;

// A run of sets as the set stage deals them, recycling between sets: with
// the passing walk on the table, or with the one-step walk at its largest
// passing value.
run_draws run_sets(const passing_positions& table, bool passing, std::int32_t deck_size,
                   std::int32_t per_set, int sets, std::uint32_t seed_value) {
  const double p = table.largest * draw_scale;
  return testing::run_sets(
      deck_size, per_set, sets, seed_value,
      [&](deck& cards, std::int32_t n, random_source& source, std::uint32_t& dealt_count,
          card_writer writer) -> std::int32_t {
        // A set that cannot end is the caller's to catch: neither walk draws.
        if (std::int64_t{deck_size} - dealt_count < n) return 0;
        return passing ? passing_walk(cards, table, n, source, dealt_count, writer)
                       : testing::deal_set_one_step(cards, p, n, source, dealt_count, writer);
      });
}

TEST(passing_walk, table_holds_exactly_the_passing_positions_in_order) {
  for (const std::int32_t largest : {0, 1, 6, passing_table_largest}) {
    passing_positions table;
    ASSERT_TRUE(make_passing_positions(table, largest));
    EXPECT_EQ(table.largest, largest);
    // As many positions as states of 31 bits whose value passes, distinct,
    // and each one's state passes: so they are all of them.
    ASSERT_EQ(table.size(), std::size_t(largest + 1) << 16);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::uint32_t position = table.position(i);
      ASSERT_LT(position, 1u << 31);
      if (i > 0) {
        ASSERT_LT(previous, position) << i;
      }
      previous = position;
      ASSERT_LE(random_value_of(apply_jump(jump_of(position), 0)), std::uint32_t(largest)) << i;
    }
  }
  passing_positions table;
  EXPECT_FALSE(make_passing_positions(table, passing_table_largest + 1));
  EXPECT_FALSE(make_passing_positions(table, -1));
  EXPECT_EQ(table.size(), 0u);
}

TEST(passing_walk, reports_running_out_of_memory) {
  passing_positions table;
  bool made = true;
  {
    const testing::allocation_faults failing(testing::allocation_faults::always);
    made = make_passing_positions(table, 0);
  }
  EXPECT_FALSE(made);
  EXPECT_EQ(table.largest, -1);
}

// Against the one-step walk at every passing value the table is made for:
// decks smaller and larger than a set, sets that wrap the deck many times,
// runs that recycle, and starts on, just before and at the end of passing
// positions.
TEST(passing_walk, draws_what_the_one_step_walk_draws) {
  struct shape {
    std::int32_t deck_size;
    std::int32_t per_set;
    int sets;
  };
  const shape shapes[] = {{1, 1, 3},   {2, 1, 4},    {5, 3, 3},   {64, 40, 3},
                          {65, 16, 6}, {127, 30, 5}, {300, 90, 3}};
  // State 0 stands at position 0, which always passes; 0xA170F641 steps to
  // 0; the last is at the cycle's last position, one step before 0.
  const std::uint32_t last = apply_jump(jump_of((std::uint64_t{1} << 31) - 1), 0);
  std::uint32_t seed_value = 0x2545F491u;
  for (const std::int32_t largest : {0,  1,  2,  3,  4,  5,  6,
                                     7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 19, 31, 65, passing_table_largest}) {
    passing_positions table;
    ASSERT_TRUE(make_passing_positions(table, largest));
    ASSERT_EQ(largest_passing_value(largest * draw_scale), largest);
    seed_value = seed_value * 2654435761u + 12345u;
    for (const std::uint32_t s : {seed_value, 0u, 0xA170F641u, last, last | 0x80000000u}) {
      for (const shape& shape : shapes) {
        // Plain seeds on every shape; the special starts on small ones.
        if (s != seed_value && shape.deck_size > 64) continue;
        ASSERT_EQ(run_sets(table, true, shape.deck_size, shape.per_set, shape.sets, s),
                  run_sets(table, false, shape.deck_size, shape.per_set, shape.sets, s))
            << "largest " << largest << " seed " << s << " deck " << shape.deck_size;
      }
    }
  }
}

// A set that waits for one undealt card of a big deck runs round the cycle
// of 2^31 positions many times and past the state's period of 2^32 steps.
// That card is visited every deck_size steps, so the reference jumps there.
TEST(passing_walk, finds_the_last_undealt_card_many_cycles_away) {
  constexpr std::int32_t deck_size = 1000003;
  deck cards = numbered_cards(deck_size);
  bool went_past_the_period = false;
  for (const std::int32_t largest : {0, passing_table_largest}) {
    passing_positions table;
    ASSERT_TRUE(make_passing_positions(table, largest));
    for (const std::int32_t undealt : {0, 4321, deck_size - 1}) {
      for (const std::uint32_t s : {7u, 0xC0FFEE11u}) {
        clear_dealt(cards);
        for (std::int32_t i = 0; i < deck_size; ++i) {
          if (i != undealt) mark_dealt(cards, i);
        }
        std::uint32_t dealt_count = deck_size - 1;
        // The reference: the first visit of the card whose value passes.
        std::uint64_t steps = std::uint64_t(undealt) + 1;
        std::uint32_t expected = apply_jump(jump_of(steps), s);
        const random_jump round = jump_of(deck_size);
        while (random_value_of(expected) > std::uint32_t(largest)) {
          expected = apply_jump(round, expected);
          steps += deck_size;
        }
        went_past_the_period = went_past_the_period || steps > (std::uint64_t{1} << 32);

        random_source source;
        seed(source, s);
        std::vector<std::int32_t> drawn;
        EXPECT_EQ(passing_walk(cards, table, 1, source, dealt_count, recorder(drawn)), 1);
        EXPECT_EQ(drawn, std::vector<std::int32_t>{undealt});
        EXPECT_EQ(source.state, expected) << "largest " << largest << " card " << undealt;
        EXPECT_EQ(dealt_count, std::uint32_t(deck_size));
      }
    }
  }
  EXPECT_TRUE(went_past_the_period);
}

}  // namespace
}  // namespace cardset
