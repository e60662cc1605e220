#pragma once

#include <cstdint>

#include "deal/walk_rule.h"

namespace cardset {

// The tail of a set, where few undealt cards are left: visits only those.
// Card j's visits come N steps apart, so its states are a generator of their
// own (one jump of N steps per visit), and a card's dealt flag changes only
// when it is drawn. A round visits the undealt cards in the walk's order and
// draws each whose value passes, until wanted cards are drawn: exactly what
// the walk over every card draws, at a cost per round that follows the
// undealt cards instead of the deck.
//
// The walk stands where the generator's state is `state` and the next visit
// is of `next_card`. Returns the cards drawn and leaves source at the state
// of the last draw; returns -1, drawing nothing, when memory for the list of
// undealt cards runs out (the caller then goes on as it was). The caller has
// checked that the set can end.
std::int32_t undealt_walk(deck& cards, std::uint32_t largest_passing, std::int32_t wanted,
                          std::uint32_t state, std::uint32_t next_card, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
