#pragma once

#include <cstdint>

#include "deal/deal_set.h"
#include "deal/random_source.h"
#include "deck/deck.h"
#include "deck/growable_array.h"

namespace cardset {

// A value depends only on the low 31 bits of the state, and those run
// through all 2^31 values in one fixed cycle. So the visits whose value
// passes are the steps whose position in that cycle lies in a fixed set:
// the positions of the states whose bits 16 to 30 are at most the largest
// passing value. At low draw probabilities the walk goes from one such
// position to the next, and its cost follows the passing values instead of
// the visits.

// The largest passing value the table is made for: 16 values, 16 x 65,536
// positions, 4 MiB. Above it the batched walk costs little per passing value.
inline constexpr std::int32_t passing_table_largest = 15;

// The cycle positions (of the low 31 bits) whose value is at most largest,
// in increasing order.
struct passing_positions {
  std::int32_t largest = -1;  // -1 until made
  growable_array<std::uint32_t> positions;
};

// Makes the table for largest, 0 to passing_table_largest. False when memory
// runs out, and then the table is left empty.
[[nodiscard]] bool make_passing_positions(passing_positions& table, std::int32_t largest);

// Deals one set as deal_set_one_step does at the table's largest passing
// value, looking only at the visits whose value passes: the visit at step j
// (counted from 1) is of card (j - 1) mod deck size, and the state after the
// set is one jump from its start. The caller has checked that the set can
// end and that cards_per_set is positive.
std::int32_t passing_walk(deck& cards, const passing_positions& table, std::int32_t cards_per_set,
                          random_source& source, std::uint32_t& dealt_count, card_writer writer);

// The table to deal this set with, or nullptr where the batched walk is
// expected to cost less (a large passing value, or too few visits so far to
// pay for making the table) or memory runs out. The table is kept from set
// to set and made at most once per passing value.
const passing_positions* passing_positions_for_set(std::int32_t largest, std::int32_t deck_size,
                                                   std::uint32_t dealt_count,
                                                   std::int32_t cards_per_set);

}  // namespace cardset
