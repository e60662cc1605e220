#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "deal/deal_set.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace cardset {
namespace {

using testing::run_draws;
using testing::run_sets_one_step;
using testing::run_sets_with;

// Many small sets, each walking from the first card over a front that
// earlier sets have left nearly all dealt, through recycles: the listed
// front must draw what the one-step walk draws, and leave the generator
// where it does. The list must also have been taken, or nothing was shown.
TEST(front_walk, draws_what_the_one_step_walk_draws_over_a_dealt_front) {
  struct shape {
    std::int32_t deck_size;
    std::int32_t per_set;
    int sets;
  };
  // Decks that end in a whole batch and inside one; runs that recycle once
  // or more, and one whose front becomes the whole deck at low
  // probabilities, its sets walking on past the deck's end.
  const shape shapes[] = {
      {4096, 16, 400}, {4099, 10, 500}, {20000, 40, 420}, {640, 1, 700}, {128, 1, 200}};
  for (const double p : {0.004, 0.01, 0.05, 0.3, 1.0}) {
    for (const shape& sh : shapes) {
      for (const std::uint32_t s : {1u, 0x9E3779B9u}) {
        const run_draws reference = run_sets_one_step(p, sh.deck_size, sh.per_set, sh.sets, s);
        for (const kernel_set k : testing::available_kernels()) {
          const walk_plan plan = make_walk_plan(sh.deck_size, p, k);
          walk_tables tables;
          std::uint32_t longest_front = 0;
          const run_draws got =
              testing::run_sets(sh.deck_size, sh.per_set, sh.sets, s,
                                [&](deck& cards, std::int32_t n, random_source& source,
                                    std::uint32_t& dealt_count, card_writer writer) {
                                  const std::int32_t drawn =
                                      deal_set(cards, plan, tables, n, source, dealt_count, writer);
                                  longest_front = std::max(longest_front, tables.front.end);
                                  return drawn;
                                });
          EXPECT_EQ(got, reference) << kernel_name(k) << " p " << p << " deck " << sh.deck_size
                                    << " per set " << sh.per_set << " seed " << s;
          EXPECT_GT(longest_front, 0u) << "p " << p << " deck " << sh.deck_size;
          if (sh.deck_size == 128 && p < 0.02) {
            EXPECT_EQ(longest_front, 128u) << "p " << p;
          }
        }
      }
    }
  }
}

// The same tables handed to a second run, on a fresh deck that may sit
// where the first one did: the list of the first deck's front must not
// serve it.
TEST(front_walk, makes_the_list_afresh_for_another_run) {
  const walk_plan plan = make_walk_plan(4096, 0.05, best_kernels());
  walk_tables tables;
  (void)run_sets_with(plan, tables, 4096, 16, 150, 7);
  ASSERT_GT(tables.front.end, 0u);
  EXPECT_EQ(run_sets_with(plan, tables, 4096, 16, 150, 8),
            run_sets_one_step(0.05, 4096, 16, 150, 8));
}

}  // namespace
}  // namespace cardset
