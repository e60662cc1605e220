#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deal/deal_set.h"
#include "deal/passing_walk.h"
#include "deck/deck.h"

namespace cardset {
namespace {

deck numbered(std::int32_t count) {
  deck cards;
  for (std::int32_t i = 0; i < count; ++i) EXPECT_TRUE(append_card(cards, std::to_string(i)));
  EXPECT_TRUE(finish_loading(cards));
  return cards;
}

struct run_result {
  std::vector<std::int32_t> drawn;    // card numbers in drawing order, all sets
  std::vector<std::uint32_t> states;  // the generator state after each set
  friend bool operator==(const run_result&, const run_result&) = default;
};

card_writer recorder(std::vector<std::int32_t>& drawn) {
  return {&drawn, [](void* into, std::string_view text) {
            static_cast<std::vector<std::int32_t>*>(into)->push_back(std::stoi(std::string(text)));
          }};
}

// A run of sets as the set stage deals them, recycling between sets: with
// the passing walk on the table, or with the one-step walk at its largest
// passing value.
run_result run_sets(const passing_positions& table, bool passing, std::int32_t deck_size,
                    std::int32_t per_set, int sets, std::uint32_t seed_value) {
  deck cards = numbered(deck_size);
  random_source source;
  seed(source, seed_value);
  std::uint32_t dealt_count = 0;
  run_result result;
  const double p = table.largest * draw_scale;
  for (int n = 0; n < sets; ++n) {
    // A set that cannot end is the caller's to catch: neither walk draws.
    const bool can_end = std::int64_t{deck_size} - dealt_count >= per_set;
    if (can_end && passing) {
      (void)passing_walk(cards, table, per_set, source, dealt_count, recorder(result.drawn));
    } else if (can_end) {
      (void)deal_set_one_step(cards, p, per_set, source, dealt_count, recorder(result.drawn));
    }
    apply_recycle_rule(cards, dealt_count, deck_size);
    result.states.push_back(source.state);
  }
  return result;
}

TEST(passing_walk, table_holds_exactly_the_passing_positions_in_order) {
  for (const std::int32_t largest : {0, 1, 6, passing_table_largest}) {
    passing_positions table;
    ASSERT_TRUE(make_passing_positions(table, largest));
    EXPECT_EQ(table.largest, largest);
    // As many positions as states of 31 bits whose value passes, distinct,
    // and each one's state passes: so they are all of them.
    ASSERT_EQ(table.positions.size(), std::size_t(largest + 1) << 16);
    for (std::size_t i = 0; i < table.positions.size(); ++i) {
      const std::uint32_t position = table.positions[i];
      ASSERT_LT(position, 1u << 31);
      if (i > 0) {
        ASSERT_LT(table.positions[i - 1], position) << i;
      }
      ASSERT_LE(random_value_of(apply_jump(jump_of(position), 0)), std::uint32_t(largest)) << i;
    }
  }
  passing_positions table;
  EXPECT_FALSE(make_passing_positions(table, passing_table_largest + 1));
  EXPECT_FALSE(make_passing_positions(table, -1));
  EXPECT_EQ(table.positions.size(), 0u);
}

TEST(passing_walk, reports_running_out_of_memory) {
  const auto saved = growable_reallocate;
  growable_reallocate = [](void*, std::size_t) -> void* { return nullptr; };
  passing_positions table;
  const bool made = make_passing_positions(table, 0);
  growable_reallocate = saved;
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
  for (std::int32_t largest = 0; largest <= passing_table_largest; ++largest) {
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
  deck cards = numbered(deck_size);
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

// deal_set takes the passing walk once a table pays (each set here is long
// enough on its own), and gives what the one-step walk gives.
TEST(passing_walk, is_taken_by_deal_set_where_it_pays) {
  EXPECT_EQ(passing_positions_for_set(passing_table_largest + 1, 1000000, 0, 700000), nullptr);
  EXPECT_EQ(passing_positions_for_set(-1, 1000000, 0, 700000), nullptr);
  for (const double p : {0.0, 3 * draw_scale}) {
    const std::int32_t largest = largest_passing_value(p);
    const passing_positions* table = passing_positions_for_set(largest, 1000000, 0, 700000);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->largest, largest);
    for (const std::uint32_t s : {1u, 0xDEADBEEFu}) {
      deck fast = numbered(1000);
      deck reference = numbered(1000);
      random_source fast_source;
      random_source reference_source;
      seed(fast_source, s);
      seed(reference_source, s);
      std::uint32_t fast_dealt = 0;
      std::uint32_t reference_dealt = 0;
      std::vector<std::int32_t> fast_drawn;
      std::vector<std::int32_t> reference_drawn;
      for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(deal_set(fast, p, 200, fast_source, fast_dealt, recorder(fast_drawn)), 200);
        (void)deal_set_one_step(reference, p, 200, reference_source, reference_dealt,
                                recorder(reference_drawn));
        apply_recycle_rule(fast, fast_dealt, 1000);
        apply_recycle_rule(reference, reference_dealt, 1000);
        ASSERT_EQ(fast_source.state, reference_source.state) << "p " << p << " set " << n;
      }
      EXPECT_EQ(fast_drawn, reference_drawn);
    }
  }
}

}  // namespace
}  // namespace cardset
