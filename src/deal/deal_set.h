#pragma once

#include <cstdint>

#include "deal/random_source.h"
#include "deal/walk_plan.h"
#include "deal/walk_rule.h"
#include "deck/deck.h"

namespace cardset {

// Deals one set by the walk's rule (walk_rule.h) and returns drawn_in_set.
// Every walk draws exactly what the one-step walk draws, visit for visit,
// and leaves the generator where it would; which one deals a set is chosen
// here alone (deal_set.cpp), by the plan and what the tables hold.
std::int32_t deal_set(deck& cards, const walk_plan& plan, walk_tables& tables,
                      std::int32_t cards_per_set, random_source& source, std::uint32_t& dealt_count,
                      card_writer writer);

}  // namespace cardset
