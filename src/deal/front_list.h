#pragma once

// Where many sets follow one another, each walks from the deck's first card
// over a front that earlier sets have left nearly all dealt, and most of the
// walk is spent on batches that hold a card or two. This list holds the
// front's undealt cards, each with the jump from a set's start to its visit,
// so that a set passes over the front card by card at the cost of a multiply
// each, and the batched walk takes over where the front ends.

#include <cstddef>
#include <cstdint>

#include "deal/batch_draws.h"
#include "deal/batched_walk.h"
#include "deal/random_source.h"
#include "deal/walk_rule.h"
#include "deck/deck.h"
#include "shared/growable_array.h"

namespace cardset {

// Every card below `end` that is undealt is listed, in deck order, with the
// jump from a set's start state to the state of that card's first visit;
// cards dealt since they were listed may stay listed. Kept by the caller
// from set to set of one run (walk_tables). Cards stop being dealt only when
// all are put back, which leaves none dealt, and every set that uses the
// list deals at least one card: so a set whose deck or dealt count is not
// where the previous set left them follows a put-back, or belongs to
// another run, and the list is made afresh.
struct front_list {
  const deck* of = nullptr;       // where the previous set left the deck
  std::uint32_t dealt_after = 0;  // and its dealt count
  std::uint32_t end = 0;          // a multiple of the batch
  random_jump end_jump;           // from a set's start to the state after the visit of card end - 1
  growable_array<std::uint32_t> card;
  growable_array<std::uint32_t> multiplier;
  growable_array<std::uint32_t> increment;
  std::size_t drawn = 0;  // listed cards drawn since the list was last rid of dealt ones
};

// Draws what a set's walk draws on its first pass over the listed front,
// from source.state at card 0, after bringing the list up to date with the
// deck. Returns the cards drawn; where that is `wanted`, source.state is the
// state after the last one's visit, and otherwise `at` is where the walk goes
// on: the state after the visit of card end - 1, and card end (0 with the
// state after a whole pass where the front is the whole deck).
std::int32_t front_walk(deck& cards, front_list& list, std::uint32_t largest_passing,
                        batch_kernels kernels, std::int32_t wanted, walk_place& at,
                        random_source& source, std::uint32_t& dealt_count, card_writer writer);

// Notes where a set left the deck: called after every set dealt with the list.
inline void note_set_end(front_list& list, const deck& cards, std::uint32_t dealt_count) {
  list.of = &cards;
  list.dealt_after = dealt_count;
}

}  // namespace cardset
