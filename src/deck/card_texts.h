#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "deck/deck.h"
#include "shared/growable_array.h"
#include "shared/processor.h"

namespace cardset {

// Finding the texts of many cards at once. Cards drawn at random stand all
// over a large deck, and a text looked up where it was drawn costs a miss in
// every cache; taken in deck order instead, the lookups run through the deck
// in one direction. Their texts are copied out as found, then once more in
// drawing order, so that writing them reads one buffer from start to end:
// read out of order between the write calls, which each card's line makes,
// the copies cost a miss each, many times the second copy's.
//
// find_card_texts notes, for each card asked for, the place of its text,
// and placed_text gives that text.
struct text_lookup {
  unsigned stretch_shift = 0;                    // the deck is sorted by stretches of 2^this cards
  growable_array<std::uint32_t> stretch_starts;  // per stretch: where its cards go in order
  growable_array<std::uint32_t> order;           // the cards' positions in the list, in deck order
  growable_array<std::uint32_t> sorted;          // the cards themselves, in deck order
  growable_array<std::uint32_t> found_at;        // per card asked for: its text in `found`
  growable_array<std::uint16_t> found_length;    // and that text's length
  growable_array<char> found;                    // texts in deck order, each then card_separator
  growable_array<std::uint32_t> places;          // per card asked for: where its text is
  growable_array<char> copies;                   // texts in drawing order, each then card_separator
  std::size_t copy_limit = 0;                    // the bytes each of found and copies may take
};

// Makes room for up to most_cards cards at a time, for a deck of
// deck_size cards, copying at most copy_limit bytes of text (twice). False
// when memory runs out.
[[nodiscard]] bool prepare_text_lookup(text_lookup& lookup, std::int32_t deck_size,
                                       std::size_t most_cards, std::size_t copy_limit);

// Notes in lookup.places[i] where the text of card_indexes[i] was put: in
// the copies while they have room, else left in the deck. At most the
// most_cards the lookup was prepared for. The places and copies stay until
// the next call.
void find_card_texts(const deck& cards, std::span<const std::uint32_t> card_indexes,
                     text_lookup& lookup, kernel_set kernels);

// The text of the i-th card of the last find_card_texts.
std::string_view placed_text(const deck& cards, const text_lookup& lookup, std::size_t i,
                             kernel_set kernels);

// The place of a text not copied: its card's index, with this bit. A deck
// never holds 2^31 cards, and the copies never reach 2 GiB.
inline constexpr std::uint32_t placed_in_deck = std::uint32_t{1} << 31;

}  // namespace cardset
