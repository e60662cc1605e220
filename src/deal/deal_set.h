#pragma once

#include <cstdint>

#include "deal/random_source.h"
#include "deal/walk_plan.h"
#include "deal/walk_rule.h"
#include "deck/deck.h"

namespace cardset {

// Deals one set by the walk's rule (walk_rule.h), with the walk the plan
// picks for it, and returns drawn_in_set:
//   cards_per_set 0 or less          nothing, no value taken
//   the set could never end          nothing, no value taken (set_can_end)
//   few passing values, long walks   passing_walk: from passing visit to passing visit
//   otherwise                        batched_walk: skips batches in which no value passes,
//                                    then, where few undealt cards are left,
//                                    undealt_walk: visits only those
// Every walk draws exactly what deal_set_one_step draws and leaves the
// generator where it would.
std::int32_t deal_set(deck& cards, walk_plan& plan, std::int32_t cards_per_set,
                      random_source& source, std::uint32_t& dealt_count, card_writer writer);

// The same for a single set, with a plan made for it alone.
std::int32_t deal_set(deck& cards, double draw_probability, std::int32_t cards_per_set,
                      random_source& source, std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
