#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deck/growable_array.h"

namespace cardset {

// The ordered list of cards, owned outright: it keeps its own copy of every
// card's bytes, so nothing of it depends on the deck file once loaded.
//
// Storage fits decks of hundreds of millions of lines and never copies what
// it holds in order to grow (segmented_array). The texts stand back to back,
// each followed by one separator byte, so that the deck file's lines can be
// read straight into place; a text never straddles two segments, and the
// unused tail of a full segment is skipped. Only each group of 32 cards keeps
// its 64-bit start: a card's text is found by counting separators from there,
// which the walk does only for a card it draws, just before writing it. With
// the dealt flags as bits, that is 0.375 bytes per card beside the texts.
inline constexpr unsigned text_segment_shift = 20;   // the first segment: 1 MiB of text
inline constexpr unsigned group_segment_shift = 12;  // the first segment: 4096 group starts
// 32 cards a group: for lines of 2047 bytes the count runs over 31 texts at
// most (64 KiB), still well under the cost of the write call that follows.
inline constexpr unsigned deck_group_shift = 5;
// Stands after each text; its value is never read. An LF, as in the file.
inline constexpr char card_separator = '\n';

struct deck {
  segmented_array<char, text_segment_shift> text_bytes;  // each text, then card_separator
  std::uint64_t text_end = 0;                            // the position after the last separator
  growable_array<std::uint64_t> segment_ends;            // per full segment: the end of its texts
  segmented_array<std::uint64_t, group_segment_shift> group_starts;  // per group of cards
  growable_array<std::uint64_t> dealt_bits;                          // one bit per card
  std::int32_t size = 0;  // the deck size: the number of cards
};

// Appends a card with the given text. False when memory runs out or the deck
// already holds the most cards a signed 32-bit size can count.
[[nodiscard]] bool append_card(deck& cards, std::string_view text);

// Makes room for count more text bytes in one segment and returns where they
// go, or nullptr when memory runs out. When the current segment lacks the
// room, the next one is begun and the bytes from carried_from to the end (a
// line not yet complete) move there; carried_from is updated to match.
char* text_room(deck& cards, std::uint64_t& carried_from, std::size_t count);

// Makes the dealt flags, all false. Called once, after the last append.
[[nodiscard]] bool finish_loading(deck& cards);

// The text of a card, without its separator.
std::string_view card_text(const deck& cards, std::int32_t index);

inline bool is_dealt(const deck& cards, std::int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  return ((cards.dealt_bits[i >> 6] >> (i & 63)) & 1u) != 0;
}

inline void mark_dealt(deck& cards, std::int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  cards.dealt_bits[i >> 6] |= std::uint64_t{1} << (i & 63);
}

// Puts every card back: all dealt flags false.
void clear_dealt(deck& cards);

}  // namespace cardset
