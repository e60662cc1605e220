#include <gtest/gtest.h>

#include <cstdint>

#include "deal/walk_plan.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

// The plan a run makes picks the fastest kernels this machine has, and a
// plan that names kernels the machine lacks takes the plain loops.
TEST(walk_plan, takes_the_kernels_it_is_given_where_the_machine_has_them) {
  EXPECT_EQ(make_walk_plan(10, 0.5).kernels, best_kernels());
  for (const kernel_set k : {kernel_set::plain, kernel_set::sse2, kernel_set::avx2,
                             kernel_set::avx512, kernel_set::simd128}) {
    EXPECT_EQ(make_walk_plan(10, 0.5, k).kernels, kernels_available(k) ? k : kernel_set::plain);
  }
  EXPECT_TRUE(kernels_available(kernel_set::plain));
#if defined(CARDSET_X86_KERNELS)
  __builtin_cpu_init();
  EXPECT_EQ(kernels_available(kernel_set::avx2), __builtin_cpu_supports("avx2") != 0);
#if defined(CARDSET_AVX512_KERNELS)
  EXPECT_EQ(kernels_available(kernel_set::avx512), __builtin_cpu_supports("avx512f") != 0);
#else
  EXPECT_FALSE(kernels_available(kernel_set::avx512));
#endif
#elif defined(CARDSET_WASM_KERNELS)
  EXPECT_EQ(best_kernels(), kernel_set::simd128);
#else
  EXPECT_EQ(best_kernels(), kernel_set::plain);
#endif
}

// A passing-visit table is made where one set's walk costs more than making
// it, and then serves every later set of the run; never for a large passing
// value, a plan pinned to the batched walk, or a value that never passes.
// Tables of their own know nothing of another's.
TEST(walk_plan, makes_a_passing_table_where_a_set_pays_for_it) {
  constexpr std::int32_t deck_size = 1000000;
  for (const walk_plan& never :
       {make_walk_plan(deck_size, (passing_table_largest + 1) * draw_scale),
        make_walk_plan(deck_size, -1.0),
        make_walk_plan(deck_size, 0.0, best_kernels(), walk_choice::batched)}) {
    walk_tables tables;
    EXPECT_EQ(passing_table_for_set(never, tables, 0, 700000), nullptr);
    EXPECT_EQ(tables.passing_table.largest, -1);
  }
  for (const double p : {0.0, 3 * draw_scale, passing_table_largest * draw_scale}) {
    const walk_plan plan = make_walk_plan(deck_size, p);
    walk_tables tables;
    const passing_positions* table = passing_table_for_set(plan, tables, 0, 900000);
    ASSERT_NE(table, nullptr) << p;
    EXPECT_EQ(table->largest, largest_passing_value(p));
    // A later set, however small, takes the same table.
    EXPECT_EQ(passing_table_for_set(plan, tables, 900000, 1), table);
    walk_tables fresh;
    EXPECT_EQ(passing_table_for_set(plan, fresh, 0, 1), nullptr);
  }
}

// Many small sets add up: the table comes once their walks together would
// have cost about as much as making it, not on the first set, and it does
// come.
TEST(walk_plan, counts_small_sets_towards_a_passing_table) {
  const walk_plan plan = make_walk_plan(100000, 0.0);
  walk_tables tables;
  int sets = 0;
  while (passing_table_for_set(plan, tables, 0, 10) == nullptr && sets < 1000000) ++sets;
  EXPECT_GT(sets, 1);
  EXPECT_LT(sets, 1000000);
  EXPECT_EQ(tables.passing_table.largest, 0);
}

// Told what the run deals, the tables make the passing-visit table on the
// run's first set where the run's sets together pay for it, and not where
// they do not; however the sets are told, a later set still counts.
TEST(walk_plan, makes_the_passing_table_at_once_where_the_run_pays_for_it) {
  const walk_plan plan = make_walk_plan(100000, 0.0);
  walk_tables many;
  expect_sets(plan, many, 10, 100000);
  EXPECT_NE(passing_table_for_set(plan, many, 0, 10), nullptr);
  walk_tables few;
  expect_sets(plan, few, 10, 2);
  EXPECT_EQ(passing_table_for_set(plan, few, 0, 10), nullptr);
  // A plan pinned to the batched walk never expects a table.
  const walk_plan pinned = make_walk_plan(100000, 0.0, best_kernels(), walk_choice::batched);
  walk_tables none;
  expect_sets(pinned, none, 10, 100000);
  EXPECT_EQ(passing_table_for_set(pinned, none, 0, 10), nullptr);
}

// The undealt walk takes a set's tail where few undealt cards are left and
// many of them are wanted; never at a set's start on a fresh deck, never for
// a plan pinned to the batched walk, never with nothing wanted, and never
// where its list would pass 16 MiB.
TEST(walk_plan, hands_a_sets_tail_to_the_undealt_walk_where_few_cards_are_left) {
  const walk_plan half = make_walk_plan(327680, 0.486663);
  EXPECT_FALSE(undealt_walk_pays(half, 0, 327675));
  EXPECT_TRUE(undealt_walk_pays(half, 327000, 675));
  EXPECT_FALSE(undealt_walk_pays(half, 327000, 0));
  const walk_plan low = make_walk_plan(1000000, 0.0006);
  EXPECT_TRUE(undealt_walk_pays(low, 999000, 1000));
  EXPECT_FALSE(undealt_walk_pays(low, 0, 1000));
  const walk_plan pinned = make_walk_plan(1000000, 0.0006, best_kernels(), walk_choice::batched);
  EXPECT_FALSE(undealt_walk_pays(pinned, 999000, 1000));
  // At probability 1 a round draws every card it visits: one visit each.
  const walk_plan every = make_walk_plan(1000000, 1.0);
  EXPECT_FALSE(undealt_walk_pays(every, 999990, 1));
  const walk_plan none = make_walk_plan(1000000, -1.0);
  EXPECT_FALSE(undealt_walk_pays(none, 999000, 1000));
  const walk_plan huge = make_walk_plan(100000000, 0.5);
  EXPECT_FALSE(undealt_walk_pays(huge, 90000000, 10000000));
  EXPECT_TRUE(undealt_walk_pays(huge, 99000000, 1000000));
}

}  // namespace
}  // namespace cardset
