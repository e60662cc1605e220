#pragma once

#include <cstdint>

#include "cardset/platform.h"
#include "deal/random_source.h"
#include "deal/walk_plan.h"
#include "deck/deck.h"

namespace cardset {

// Writes every set file and report, from set 1 to set_count: for each set,
// opens its file, deals it with the plan (each card written and handed over
// as it is drawn), applies the recycle rule, closes the file and prints the
// report. Fails when a set file cannot be opened, or when any card line or
// close failed, the last set included; the sets before the failure stay as
// written.
[[nodiscard]] bool produce_sets(platform& system, deck& cards, walk_plan& plan,
                                std::int32_t cards_per_set, std::int32_t set_count,
                                random_source& source);

}  // namespace cardset
