#pragma once

#include <cstddef>
#include <cstdint>

#include "cardset/platform.h"
#include "cardset/run_cardset.h"
#include "deal/random_source.h"
#include "deal/walk_plan.h"
#include "deck/card_texts.h"
#include "deck/deck.h"
#include "shared/growable_array.h"

namespace cardset {

// The memory the set stage keeps through a run: a block of draws, of many
// sets at a time, whose texts are found together in deck order and then
// written. Taken before any set file is touched, so that running out of it
// ends the run cleanly.
struct set_block {
  growable_array<std::uint32_t> draws;     // the drawn cards' indexes, in drawing order
  std::size_t most_draws = 0;              // the draws it holds at most
  std::size_t most_sets = 0;               // the ended sets it holds at most
  growable_array<std::uint32_t> set_ends;  // per set ended in the block: where its draws end
  text_lookup lookup;
};

// Sized for the deck's texts and for the run's draws, cards_per_set times
// set_count, so that a small run takes little. False when memory runs out.
[[nodiscard]] bool make_set_block(set_block& block, const deck& cards, std::int32_t cards_per_set,
                                  std::int32_t set_count);

// A block of the given size, for tests: the files come out the same at any
// size.
[[nodiscard]] bool make_set_block_of(set_block& block, const deck& cards, std::size_t most_draws,
                                     std::size_t most_sets);

// Writes every set file and report, from set 1 to set_count: for each set,
// opens its file, deals it with the plan, writes its cards, applies the
// recycle rule, closes the file and prints the report. The walk never looks
// at what is written, so the cards of many sets are written a block at a
// time, after the walk has dealt them: the files see the same calls in the
// same order, with the same outcomes, as if each card were written as it is
// drawn. Fails when a set file cannot be opened, or when any card line or
// close failed, the last set included; the sets before the failure stay as
// written. The observer sees each block's draws before their texts are
// found.
[[nodiscard]] bool produce_sets(platform& system, deck& cards, const walk_plan& plan,
                                walk_tables& tables, set_block& block, std::int32_t cards_per_set,
                                std::int32_t set_count, random_source& source,
                                const run_observer& observer = {});

}  // namespace cardset
