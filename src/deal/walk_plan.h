#pragma once

#include <cstdint>

#include "deal/passing_walk.h"
#include "deal/walk_rule.h"
#include "shared/processor.h"

namespace cardset {

// Which walks a plan may take. Tests and benchmarks pin one; the run lets the
// plan choose.
enum class walk_choice {
  cheapest,  // the passing walk or the undealt walk where expected to cost less, else the batched
             // walk
  batched,   // the batched walk alone, for every set and every visit
};

// Everything a run's walks depend on besides the deck and the generator,
// made once from the settings and the deck: the draw rule, the kernels, and
// the passing-visit table with what decides when to make it. The caller owns
// it; nothing of it is kept anywhere else, so runs in one process do not
// affect one another.
struct walk_plan {
  draw_rule rule;
  kernel_set kernels = kernel_set::plain;
  walk_choice choice = walk_choice::cheapest;
  // Made once the batched walk would have cost as much as making it.
  passing_positions passing_table;
  double batched_visits = 0;  // the visits the batched walk is expected to have taken so far
};

walk_plan make_walk_plan(std::int32_t deck_size, double draw_probability,
                         kernel_set kernels = best_kernels(),
                         walk_choice choice = walk_choice::cheapest);

// The passing-visit table to deal this set with, or nullptr where the batched
// walk is expected to cost less: a large passing value, too few visits so far
// to pay for making the table, a plan pinned to the batched walk, or memory
// running out (the batched walk needs none). Counts this set's expected
// visits towards making the table, so a run of small sets never pays more
// than about twice what is least.
// Whether handing the rest of a set to undealt_walk is expected to cost less
// than going on visiting every card (undealt cards left, cards still wanted),
// with its list of the cards left within 16 MiB.
bool undealt_walk_pays(std::int32_t deck_size, std::uint32_t largest_passing,
                       std::uint32_t dealt_count, std::int32_t wanted);

const passing_positions* passing_table_for_set(walk_plan& plan, std::int32_t deck_size,
                                               std::uint32_t dealt_count,
                                               std::int32_t cards_per_set);

}  // namespace cardset
