#pragma once

#include <cstdint>

#include "deal/random_source.h"
#include "deal/walk_plan.h"
#include "deck/deck.h"

namespace cardset {

// Whether the recycle rule's cycle leaves every one of set_count sets enough
// undealt cards, and some value passes. With L the recycle limit and
// k = L / cards_per_set, a cycle's set k + 1 starts with
// deck_size - k * cards_per_set undealt cards. Exact when every card can be
// reached in every set (see reachable_cards.h); otherwise necessary only.
bool sets_fit_the_cycle(std::int32_t deck_size, std::int32_t largest_passing,
                        std::int32_t cards_per_set, std::int32_t set_count);

// Whether every one of set_count sets, dealt from this deck (all cards
// undealt) and this generator state with this plan, can be completed: each
// set's walk must reach at least cards_per_set undealt cards. Where the cycle
// alone cannot tell, because some cards may be out of a set's reach, the
// sets are dealt once without output, with the run's tables: the dry walk
// deals the very sets the run will deal, so what it builds serves the run.
// The deck is left with every card undealt; neither the source nor any
// card's text is changed.
bool sets_can_complete(deck& cards, const walk_plan& plan, walk_tables& tables,
                       std::int32_t cards_per_set, std::int32_t set_count,
                       const random_source& source);

}  // namespace cardset
