#pragma once

#include <cstdint>

#include "deal/batch_draws.h"
#include "deal/front_list.h"
#include "deal/passing_walk.h"
#include "deal/walk_rule.h"
#include "shared/processor.h"

namespace cardset {

// Which walks a plan may take. Tests and benchmarks pin one; the run lets the
// plan choose.
enum class walk_choice {
  cheapest,  // the passing walk or the undealt walk where expected to cost less, else the
             // front's list and the batched walk
  batched,   // the batched walk alone, for every set and every visit
};

// Everything a run's walks depend on besides the deck, the generator and
// what the walks build as they go: made once from the settings and the deck,
// and never changed.
struct walk_plan {
  std::int32_t deck_size = 0;
  draw_rule rule;
  kernel_set kernels = kernel_set::plain;
  batch_kernels batch = batch_kernels_for(kernel_set::plain);
  walk_choice choice = walk_choice::cheapest;
};

walk_plan make_walk_plan(std::int32_t deck_size, double draw_probability,
                         kernel_set kernels = best_kernels(),
                         walk_choice choice = walk_choice::cheapest);

// What the walks build as a run's sets are dealt: the passing-visit table,
// the cost the batched walk is expected to have taken so far, towards
// making it, and the list of the undealt cards at the deck's front. The
// caller owns it and hands the same one to every set of the run, the dry
// walk that checks the sets can complete included: that walk deals the
// very sets the run deals, so the table it makes serves them (the list it
// makes is made afresh, as the deck is put back after it).
struct walk_tables {
  passing_positions passing_table;
  double batched_cost = 0;  // nanoseconds
  // What the passing-visit table is expected to save the whole run against
  // the batched walk, where the run told what it deals (expect_sets); 0 where
  // unknown.
  double run_table_saving = 0;  // nanoseconds
  front_list front;
};

// Tells the tables what the run will deal: set_count sets of cards_per_set,
// the deck put back by the recycle rule. Where the batched walk is expected
// to cost the whole run more than making the passing-visit table and walking
// with it, the run's first set makes the table, instead of its sets walking
// about as far without it first.
void expect_sets(const walk_plan& plan, walk_tables& tables, std::int32_t cards_per_set,
                 std::int32_t set_count);

// The passing-visit table to deal this set with, or nullptr where the batched
// walk is expected to cost less: a large passing value, too little cost in
// the run (as expected, or so far) to pay for making the table, a plan
// pinned to the batched walk, or memory running out (the batched walk needs
// none). Counts this set's expected cost towards making the table, so that
// where the run's cost was not told or was told too low, a run of small sets
// never pays more than about twice what is least.
const passing_positions* passing_table_for_set(const walk_plan& plan, walk_tables& tables,
                                               std::uint32_t dealt_count,
                                               std::int32_t cards_per_set);

// Whether handing the rest of a set to undealt_walk (undealt cards left,
// `wanted` still to draw) is expected to cost less than going on visiting
// every card, with its list of the cards left within 16 MiB.
bool undealt_walk_pays(const walk_plan& plan, std::uint32_t dealt_count, std::int32_t wanted);

}  // namespace cardset
