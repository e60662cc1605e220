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
// in one direction, and their texts are copied out, so that writing them in
// drawing order reads a buffer that stays in the caches.
//
// An entry first holds a card's index; find_card_texts replaces it with
// where the card's text was put (the list is reused so that no second one is
// needed), and entry_text gives that text.
struct text_lookup {
  unsigned stretch_shift = 0;                    // the deck is sorted by stretches of 2^this cards
  growable_array<std::uint32_t> stretch_starts;  // per stretch: where its entries go in order
  growable_array<std::uint32_t> order;           // entry positions, in deck order
  growable_array<char> copies;                   // texts in deck order, each then card_separator
  std::size_t copy_limit = 0;                    // the bytes copies may take
};

// Makes room for up to most_cards entries at a time, for a deck of
// deck_size cards, copying at most copy_limit bytes of text. False when
// memory runs out.
[[nodiscard]] bool prepare_text_lookup(text_lookup& lookup, std::int32_t deck_size,
                                       std::size_t most_cards, std::size_t copy_limit);

// Replaces each entry, a card's index, with where its text was put: in the
// copies while they have room, else left in the deck. At most the most_cards
// the lookup was prepared for. The copies stay until the next call.
void find_card_texts(const deck& cards, std::span<std::uint32_t> entries, text_lookup& lookup,
                     kernel_set kernels);

// The text of an entry that find_card_texts filled in.
std::string_view entry_text(const deck& cards, const text_lookup& lookup, std::uint32_t entry,
                            kernel_set kernels);

// Asks ahead for the text of an entry that find_card_texts filled in: a
// hint only, for texts in the copies.
void fetch_entry_text(const text_lookup& lookup, std::uint32_t entry);

}  // namespace cardset
