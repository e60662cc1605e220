#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "deal/deal_set.h"
#include "deal/set_completion.h"
#include "deck/deck.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace cardset {
namespace {

using testing::available_kernels;
using testing::deal_set_alone;
using testing::deal_set_one_step;
using testing::run_draws;
using testing::run_sets_one_step;
using testing::run_sets_with;

deck numbered(int count) { return testing::numbered_cards(count, 1); }

// The texts of the drawn cards, as the set stage would write them.
struct collected {
  const deck* cards = nullptr;
  std::vector<std::string> texts;
  card_writer writer() {
    return {this, [](void* raw, std::int32_t card) {
              auto* self = static_cast<collected*>(raw);
              self->texts.emplace_back(card_text(*self->cards, card));
            }};
  }
};

using deal_function = std::int32_t (*)(deck&, double, std::int32_t, random_source&, std::uint32_t&,
                                       card_writer);

// The sets of a whole run, dealt as the set stage deals them.
std::vector<std::vector<std::string>> deal_sets(deal_function deal, int deck_size, double p,
                                                int per_set, int sets, std::uint32_t seed_value,
                                                std::uint32_t* final_state = nullptr) {
  deck cards = numbered(deck_size);
  random_source source;
  seed(source, seed_value);
  std::uint32_t dealt_count = 0;
  std::vector<std::vector<std::string>> out;
  for (int n = 0; n < sets; ++n) {
    collected got{&cards, {}};
    const std::int32_t drawn = deal(cards, p, per_set, source, dealt_count, got.writer());
    EXPECT_EQ(drawn, per_set > 0 ? per_set : 0);
    EXPECT_EQ(static_cast<std::int32_t>(got.texts.size()), drawn);
    apply_recycle_rule(cards, dealt_count, cards.size);
    out.push_back(got.texts);
  }
  if (final_state != nullptr) *final_state = source.state;
  return out;
}

TEST(deal_set, at_probability_one_takes_undealt_cards_in_deck_order) {
  std::uint32_t state = 0;
  const auto sets = deal_sets(deal_set_alone, 10, 1.0, 3, 4, 7, &state);
  using lines = std::vector<std::string>;
  EXPECT_EQ(sets[0], (lines{"1", "2", "3"}));
  EXPECT_EQ(sets[1], (lines{"4", "5", "6"}));
  EXPECT_EQ(sets[2], (lines{"7", "8", "9"}));
  EXPECT_EQ(sets[3], (lines{"1", "2", "3"}));  // 9 dealt > 7: all put back
  // 3 + 6 + 9 + 3 visits, one value each.
  EXPECT_EQ(state, apply_jump(jump_of(21), 7));
}

TEST(deal_set, counts_sets_per_cycle_for_a_ten_card_deck) {
  const std::pair<int, int> cycle_by_per_set[] = {{1, 8}, {2, 4}, {3, 3}, {4, 2},
                                                  {5, 2}, {8, 1}, {9, 1}, {10, 1}};
  for (const auto& [per_set, cycle] : cycle_by_per_set) {
    deck cards = numbered(10);
    random_source source;
    seed(source, 99);
    std::uint32_t dealt_count = 0;
    collected ignored{&cards, {}};
    int sets = 0;
    do {
      (void)deal_set_alone(cards, 0.5, per_set, source, dealt_count, ignored.writer());
      apply_recycle_rule(cards, dealt_count, cards.size);
      ++sets;
    } while (dealt_count != 0);
    EXPECT_EQ(sets, cycle) << per_set;
  }
}

TEST(deal_set, never_deals_a_card_twice_between_recycles) {
  for (std::uint32_t s = 0; s < 20; ++s) {
    const auto sets = deal_sets(deal_set_alone, 10, 0.3, 2, 12, s * 7919);
    std::set<std::string> since_recycle;
    for (std::size_t n = 0; n < sets.size(); ++n) {
      for (const auto& card : sets[n]) EXPECT_TRUE(since_recycle.insert(card).second);
      if ((n + 1) % 4 == 0) since_recycle.clear();  // 2 per set, limit 7: a cycle of 4 sets
    }
  }
}

TEST(deal_set, writes_cards_in_drawing_order_after_a_wrap) {
  // Seed 1 gives 41, 18467, 6334, 26500, ...: at 0.2 (passing r <= 6553) the
  // first pass over 3 cards draws card 1; later passes draw the others.
  const auto sets = deal_sets(deal_set_one_step, 3, 0.2, 3, 1, 1);
  ASSERT_EQ(sets[0].size(), 3u);
  EXPECT_EQ(sets[0][0], "1");
  EXPECT_EQ(deal_sets(deal_set_alone, 3, 0.2, 3, 1, 1), sets);
}

TEST(deal_set, takes_no_value_when_cards_per_set_is_not_positive) {
  for (int per_set : {0, -1, INT32_MIN}) {
    std::uint32_t state = 0;
    const auto sets = deal_sets(deal_set_alone, 4, 0.5, per_set, 3, 5, &state);
    EXPECT_EQ(state, 5u);
    for (const auto& s : sets) EXPECT_TRUE(s.empty());
  }
}

TEST(deal_set, returns_at_once_when_the_set_could_never_end) {
  deck cards = numbered(10);
  random_source source;
  seed(source, 3);
  std::uint32_t dealt_count = 0;
  collected got{&cards, {}};
  EXPECT_EQ(deal_set_alone(cards, -0.5, 3, source, dealt_count, got.writer()), 0);
  dealt_count = 8;  // only 2 undealt cards for a set of 3
  EXPECT_EQ(deal_set_alone(cards, 1.0, 3, source, dealt_count, got.writer()), 0);
  EXPECT_EQ(deal_set_one_step(cards, 1.0, 3, source, dealt_count, got.writer()), 0);
  EXPECT_EQ(source.state, 3u);
  EXPECT_TRUE(got.texts.empty());
}

// Every walk deal_set may choose, with every kernel set, against the one-step
// walk: many seeds, the telling probabilities, decks around the batch size
// and larger, sets that wrap the deck and runs that recycle; the last shapes
// hand their sets' tails to the undealt walk.
TEST(deal_set, draws_what_the_one_step_walk_draws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double probabilities[] = {
      0.0,  -0.0, draw_scale / 2, draw_scale, 3 * draw_scale, 0.001, 0.01, 0.1,
      0.25, 0.5,  0.75,           0.9,        0.999,          1.0,   2.0,  nan};
  struct shape {
    std::int32_t deck_size;
    std::int32_t per_set;
    int sets;
  };
  const shape shapes[] = {{1, 1, 6},       {2, 1, 6},      {3, 2, 6},      {5, 3, 3},
                          {10, 3, 6},      {10, 5, 6},     {63, 20, 6},    {63, 40, 3},
                          {64, 48, 6},     {64, 64, 2},    {65, 7, 6},     {65, 16, 6},
                          {127, 30, 5},    {128, 1, 100},  {129, 96, 2},   {200, 150, 6},
                          {1000, 37, 6},   {1000, 250, 4}, {4099, 700, 5}, {1000, 990, 2},
                          {4099, 4099, 1}, {3000, 2990, 1}};
  // Mixed seeds on every shape; the edges of the seed's range on the
  // smaller ones.
  std::vector<std::uint32_t> seeds;
  std::uint32_t mixed = 0x9E3779B9u;
  for (int round = 0; round < 4; ++round) {
    mixed = mixed * 2654435761u + 12345u;
    seeds.push_back(mixed);
  }
  const std::size_t mixed_seeds = seeds.size();
  seeds.insert(seeds.end(), {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu});
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const std::uint32_t s = seeds[i];
    for (const double p : probabilities) {
      for (const shape& sh : shapes) {
        const std::int64_t cards = std::int64_t{sh.per_set} * sh.sets;
        if (i >= mixed_seeds && (sh.deck_size > 1000 || cards > 1000)) continue;
        // One step at a time, low probabilities on big sets are slow.
        if (p < 0.02 && cards > 300) continue;
        // Runs of sets that could not all be completed are refused before
        // dealing; those shapes deal one set.
        const int sets =
            sets_fit_the_cycle(sh.deck_size, largest_passing_value(p), sh.per_set, sh.sets)
                ? sh.sets
                : 1;
        const run_draws reference = run_sets_one_step(p, sh.deck_size, sh.per_set, sets, s);
        // Every kernel set in the batched walk alone; the chosen walks, which
        // take the batched walk for some rounds, with the run's kernels.
        const auto check = [&](kernel_set k, walk_choice choice) {
          ASSERT_EQ(run_sets_with(make_walk_plan(sh.deck_size, p, k, choice), sh.deck_size,
                                  sh.per_set, sets, s),
                    reference)
              << kernel_name(k) << " choice " << static_cast<int>(choice) << " seed " << s << " p "
              << p << " deck " << sh.deck_size << " per set " << sh.per_set;
        };
        for (const kernel_set k : available_kernels()) check(k, walk_choice::batched);
        check(best_kernels(), walk_choice::cheapest);
      }
    }
  }
}

// At the lowest probability a set is drawn over very many batches in which
// no value passes; seeds whose first values pass at once are among them.
TEST(deal_set, matches_over_long_walks_at_the_lowest_probability) {
  // State 0xA170F641 steps to 0 (value 0) at once; the others are plain seeds.
  for (const std::uint32_t s : {0u, 1u, 0xA170F641u, 0xFFFFFFFFu, 0x80000000u}) {
    const run_draws reference = run_sets_one_step(0.0, 200, 60, 2, s);
    for (const kernel_set k : available_kernels()) {
      EXPECT_EQ(run_sets_with(make_walk_plan(200, 0.0, k, walk_choice::batched), 200, 60, 2, s),
                reference)
          << kernel_name(k) << " seed " << s;
    }
  }
}

// The guard of the walk: a set whose reachable undealt cards are too few
// returns at once, taking no value, even when called directly.
TEST(deal_set, refuses_a_set_whose_reachable_cards_are_too_few) {
  deck cards = numbered(1 << 17);
  random_source source;
  seed(source, 77);
  std::uint32_t dealt_count = 0;
  const card_writer nowhere = testing::nowhere();
  // At probability 0 half of these cards can be reached in any set.
  EXPECT_EQ(deal_set_alone(cards, 0.0, 65537, source, dealt_count, nowhere), 0);
  EXPECT_EQ(deal_set_one_step(cards, 0.0, 65537, source, dealt_count, nowhere), 0);
  EXPECT_EQ(source.state, 77u);
  EXPECT_EQ(dealt_count, 0u);
  // With the reachable cards dealt and the others not, not even one card.
  // Here card j is reachable when bit 16 of the state after step j + 1 is 0.
  const walk_plan plan = make_walk_plan(cards.size, 0.0);
  random_source stepper = source;
  for (std::int32_t j = 0; j < cards.size; ++j) {
    (void)next_value(stepper);
    if ((stepper.state >> 16 & 1) == 0) {
      mark_dealt(cards, j);
      ++dealt_count;
    }
  }
  EXPECT_EQ(dealt_count, 65536u);
  EXPECT_FALSE(set_can_end(cards, plan.rule, 1, dealt_count, source.state));
  walk_tables tables;
  EXPECT_EQ(deal_set(cards, plan, tables, 1, source, dealt_count, nowhere), 0);
  EXPECT_EQ(source.state, 77u);
}

}  // namespace
}  // namespace cardset
