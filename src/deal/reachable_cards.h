#pragma once

#include <cstdint>
#include <vector>

#include "deck/deck.h"

namespace cardset {

// Which cards a set's walk can ever draw.
//
// A value is bits 16 to 30 of the state, and the low k bits of the state
// repeat every 2^k steps. With a deck of N = 2^k * m cards (m odd), the
// visits to card j (steps j + 1, j + 1 + N, ...) see exactly the states whose
// low k bits are those of the state after step j + 1 of the set. For k > 16
// that fixes bits 16 to k - 1 of every value the card sees, so the card can be
// drawn only when those bits, read as a number, are at most the largest
// passing value. Which cards pass depends on where the set's starting state
// stands in the cycle of the low k bits: card j is reachable when position
// (start + j + 1) mod 2^k is a passing one. So it is the same for cards
// 2^k apart, and the same number of cards, (L + 1) * 65536 * m, is reachable
// in every set.
struct reach_table {
  unsigned period_bits = 0;             // k; 0 when every card can always be reached
  std::int64_t cards_per_residue = 0;   // m
  std::int64_t reachable_in_a_set = 0;  // the reachable cards, dealt or not
  // The positions in the cycle of the low k bits, counted from state 0, whose
  // states let a card be drawn (or, when that list would be the longer one,
  // the positions whose states do not).
  bool lists_reachable = true;
  std::vector<std::uint32_t> positions;
};

// The table for a deck size and largest passing value (0 or more). Empty,
// with period_bits 0, when every card is reachable in every set: k <= 16, or
// a largest passing value of 2^(k - 16) - 1 or more.
reach_table make_reach_table(std::int32_t deck_size, std::int32_t largest_passing);

inline bool every_card_reachable(const reach_table& reach) { return reach.period_bits == 0; }

// The undealt cards that a set starting from this generator state can draw,
// for a table with period_bits above 0. dealt_count is the number of dealt
// cards, as the walk keeps it.
std::int64_t reachable_undealt(const reach_table& reach, const deck& cards,
                               std::uint32_t dealt_count, std::uint32_t start_state);

}  // namespace cardset
