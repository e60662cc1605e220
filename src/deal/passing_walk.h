#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "deal/random_source.h"
#include "deal/walk_rule.h"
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

// The passing visits in order, from a set's start: the card each visits and
// the steps taken up to it. The table must hold at least two positions and
// the deck at least one card.
class passing_visits {
 public:
  passing_visits(const passing_positions& table, std::uint32_t start, std::uint32_t deck_size)
      : positions_(table.positions.data()),
        count_(table.positions.size()),
        at_(static_cast<std::uint32_t>(cycle_position(start, 31))),
        deck_size_(deck_size) {
    // The first passing position after the start's, round the cycle.
    next_ = static_cast<std::size_t>(std::upper_bound(positions_, positions_ + count_, at_) -
                                     positions_);
    if (next_ == count_) next_ = 0;
  }

  struct visit {
    std::uint32_t card;
    std::uint32_t steps;  // from the start, modulo the state's period of 2^32
  };

  visit advance() {
    const std::uint32_t to = positions_[next_];
    // Never 0: the positions are distinct and there are at least two.
    const std::uint32_t gap = (to - at_) & 0x7FFFFFFFu;
    at_ = to;
    if (++next_ == count_) next_ = 0;
    steps_ += gap;
    // card < deck_size < 2^31 and gap < 2^31: the sum fits.
    card_ += gap;
    if (card_ >= deck_size_) {
      card_ = card_ - deck_size_ < deck_size_ ? card_ - deck_size_ : card_ % deck_size_;
    }
    return {card_, steps_};
  }

 private:
  const std::uint32_t* positions_;
  std::size_t count_;
  std::size_t next_ = 0;
  std::uint32_t at_;
  std::uint32_t deck_size_;
  std::uint32_t steps_ = 0;
  // The card of the visit at at_: the start is one step before card 0's.
  std::uint32_t card_ = deck_size_ - 1;
};

// Deals one set as deal_set_one_step does at the table's largest passing
// value, looking only at the visits whose value passes: the visit at step j
// (counted from 1) is of card (j - 1) mod deck size, and the state after the
// set is one jump from its start. The caller has checked that the set can
// end and that cards_per_set is positive.
std::int32_t passing_walk(deck& cards, const passing_positions& table, kernel_set kernels,
                          std::int32_t cards_per_set, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
