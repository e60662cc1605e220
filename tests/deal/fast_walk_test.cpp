#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "deal/batch_draws.h"
#include "deal/deal_set.h"
#include "deal/set_completion.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

using testing::available_kernels;
using testing::run_result;
using testing::run_sets_one_step;
using testing::run_sets_with;

// Every batch test this machine has, against the plain one, from states that
// pass at once, after a few batches, and after many (a value of 0 alone).
TEST(batch_test, every_kernel_skips_what_the_plain_loop_skips) {
  std::uint32_t s = 0x2545F491u;
  for (const std::uint32_t largest : {0u, 1u, 15u, 16u, 300u, 32767u}) {
    for (int round = 0; round < 40; ++round) {
      s = s * 2654435761u + 97u;
      std::uint32_t plain_state = s;
      const std::uint64_t plain = skip_silent_batches_plain(plain_state, largest);
      for (const kernel_set k : available_kernels()) {
        std::uint32_t state = s;
        ASSERT_EQ(skipper_for(k)(state, largest), plain)
            << kernel_name(k) << " " << largest << " " << s;
        ASSERT_EQ(state, plain_state) << kernel_name(k);
      }
    }
  }
}

// The batched walk with every batch test, and the cheapest walk, against the
// one-step walk: many seeds, the telling probabilities, decks around the
// batch size and larger, sets that wrap the deck and runs that recycle.
TEST(fast_walk, draws_what_the_one_step_walk_draws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double probabilities[] = {0.0,   draw_scale / 2, draw_scale, 3 * draw_scale,
                                  0.001, 0.01,           0.25,       0.5,
                                  0.75,  0.999,          1.0,        nan};
  struct shape {
    std::int32_t deck_size;
    std::int32_t per_set;
    int sets;
  };
  // The last ones hand their sets' tails to the undealt walk.
  const shape shapes[] = {{1, 1, 3},       {2, 1, 4},      {5, 3, 3},      {63, 40, 3},
                          {64, 64, 2},     {65, 16, 6},    {127, 30, 5},   {128, 1, 100},
                          {129, 96, 2},    {1000, 250, 4}, {4099, 700, 5}, {1000, 990, 2},
                          {4099, 4099, 1}, {3000, 2990, 1}};
  std::uint32_t seed_value = 0x9E3779B9u;
  for (int round = 0; round < 4; ++round) {
    seed_value = seed_value * 2654435761u + 12345u;
    for (const double p : probabilities) {
      for (const shape& s : shapes) {
        // One step at a time, low probabilities on big sets are slow.
        if (p < 0.02 && std::int64_t{s.per_set} * s.sets > 100) continue;
        const int sets =
            sets_fit_the_cycle(s.deck_size, largest_passing_value(p), s.per_set, s.sets) ? s.sets
                                                                                         : 1;
        const run_result reference = run_sets_one_step(p, s.deck_size, s.per_set, sets, seed_value);
        for (const kernel_set k : available_kernels()) {
          for (const walk_choice choice : {walk_choice::batched, walk_choice::cheapest}) {
            const run_result fast = run_sets_with(make_walk_plan(s.deck_size, p, k, choice),
                                                  s.deck_size, s.per_set, sets, seed_value);
            ASSERT_EQ(fast, reference)
                << kernel_name(k) << " choice " << static_cast<int>(choice) << " seed "
                << seed_value << " p " << p << " deck " << s.deck_size << " per set " << s.per_set;
          }
        }
      }
    }
  }
}

// At the lowest probability a set is drawn over very many batches in which
// no value passes; seeds whose first values pass at once are among them.
TEST(fast_walk, matches_over_long_walks_at_the_lowest_probability) {
  // State 0xA170F641 steps to 0 (value 0) at once; the others are plain seeds.
  for (const std::uint32_t s : {0u, 1u, 0xA170F641u, 0xFFFFFFFFu, 0x80000000u}) {
    const run_result reference = run_sets_one_step(0.0, 200, 60, 2, s);
    for (const kernel_set k : available_kernels()) {
      EXPECT_EQ(run_sets_with(make_walk_plan(200, 0.0, k, walk_choice::batched), 200, 60, 2, s),
                reference)
          << kernel_name(k) << " seed " << s;
    }
  }
}

// The plan a run makes picks the fastest kernels this machine has, and a
// plan that names kernels the machine lacks takes the plain loops.
TEST(walk_plan, takes_the_kernels_it_is_given_where_the_machine_has_them) {
  EXPECT_EQ(make_walk_plan(10, 0.5).kernels, best_kernels());
  for (const kernel_set k : {kernel_set::plain, kernel_set::sse2, kernel_set::avx2}) {
    EXPECT_EQ(make_walk_plan(10, 0.5, k).kernels, kernels_available(k) ? k : kernel_set::plain);
  }
  EXPECT_TRUE(kernels_available(kernel_set::plain));
#if defined(CARDSET_X86_KERNELS)
  __builtin_cpu_init();
  EXPECT_EQ(kernels_available(kernel_set::avx2), __builtin_cpu_supports("avx2") != 0);
#else
  EXPECT_EQ(best_kernels(), kernel_set::plain);
#endif
}

}  // namespace
}  // namespace cardset
