#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "deal/random_source.h"
#include "deal/walk_rule.h"
#include "deck/deck.h"
#include "shared/growable_array.h"

namespace cardset {

// A value depends only on the low 31 bits of the state, and those run
// through all 2^31 values in one fixed cycle. So the visits whose value
// passes are the steps whose position in that cycle lies in a fixed set:
// the positions of the states whose bits 16 to 30 are at most the largest
// passing value. At low draw probabilities the walk goes from one such
// position to the next, and its cost follows the passing values instead of
// the visits.

// The largest passing value the table is made for: 164 values, 164 x 65,536
// positions at 2 bytes each and 128 KiB of run ends, 20.6 MiB. Above it (a
// draw probability above about 0.005) the batched walk, which finds the
// passing visits of a batch together, costs less than the table's making
// even where many sets walk over a front that earlier sets left partly
// dealt; up to it, such runs cost a third as much with the table.
inline constexpr std::int32_t passing_table_largest = 163;

// The cycle positions (of the low 31 bits) whose value is at most largest,
// in increasing order, kept by runs of 2^16: the positions of run m are
// m * 2^16 + low[i] for i from run_ends[m - 1] (0 for the first run) up to
// run_ends[m].
struct passing_positions {
  static constexpr std::size_t runs = std::size_t{1} << 15;
  std::int32_t largest = -1;  // -1 until made
  growable_array<std::uint32_t> run_ends;
  growable_array<std::uint16_t> low;

  std::size_t size() const { return low.size(); }
  // Position i, found by the run that holds it.
  std::uint32_t position(std::size_t i) const {
    const std::uint32_t* const ends = run_ends.data();
    const auto run = static_cast<std::uint32_t>(std::upper_bound(ends, ends + runs, i) - ends);
    return run << 16 | low[i];
  }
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
      : run_ends_(table.run_ends.data()),
        low_(table.low.data()),
        at_(static_cast<std::uint32_t>(cycle_position(start, 31))),
        deck_size_(deck_size) {
    // The first passing position after the start's, in its run or a later one.
    run_ = at_ >> 16;
    run_end_ = run_ends_[run_];
    const std::size_t run_start = run_ == 0 ? 0 : run_ends_[run_ - 1];
    const auto low = static_cast<std::uint16_t>(at_ & 0xFFFF);
    next_ =
        static_cast<std::size_t>(std::upper_bound(low_ + run_start, low_ + run_end_, low) - low_);
  }

  struct visit {
    std::uint32_t card;
    std::uint32_t steps;  // from the start, modulo the state's period of 2^32
  };

  visit advance() {
    // Past the end of a run, on to the next run that holds a position.
    while (next_ == run_end_) {
      if (++run_ == passing_positions::runs) {
        run_ = 0;
        next_ = 0;
      }
      run_end_ = run_ends_[run_];
    }
    const std::uint32_t to = run_ << 16 | low_[next_++];
    // Never 0: the positions are distinct and there are at least two.
    const std::uint32_t gap = (to - at_) & 0x7FFFFFFFu;
    at_ = to;
    steps_ += gap;
    // card < deck_size < 2^31 and gap < 2^31: the sum fits.
    card_ += gap;
    if (card_ >= deck_size_) {
      card_ = card_ - deck_size_ < deck_size_ ? card_ - deck_size_ : card_ % deck_size_;
    }
    return {card_, steps_};
  }

 private:
  const std::uint32_t* run_ends_;
  const std::uint16_t* low_;
  std::uint32_t run_ = 0;    // the run of the next position
  std::size_t run_end_ = 0;  // its end
  std::size_t next_ = 0;     // the next position's index
  std::uint32_t at_;
  std::uint32_t deck_size_;
  std::uint32_t steps_ = 0;
  // The card of the visit at at_: the start is one step before card 0's.
  std::uint32_t card_ = deck_size_ - 1;
};

// Deals one set as the walk does (walk_rule.h) at the table's largest passing
// value, looking only at the visits whose value passes: the visit at step j
// (counted from 1) is of card (j - 1) mod deck size, and the state after the
// set is one jump from its start. The caller has checked that the set can
// end and that cards_per_set is positive.
std::int32_t passing_walk(deck& cards, const passing_positions& table, std::int32_t cards_per_set,
                          random_source& source, std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
