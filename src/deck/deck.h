#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/growable_array.h"
#include "shared/prefetch.h"
#include "shared/processor.h"

namespace cardset {

// The ordered list of cards, owned outright: it keeps its own copy of every
// card's bytes, so nothing of it depends on the deck file once loaded.
//
// Storage fits decks of hundreds of millions of lines and never copies what
// it holds in order to grow (segmented_array). The texts stand back to back,
// each followed by one separator byte, so that the deck file's lines can be
// read straight into place; a text never straddles two segments, and the
// unused tail of a full segment is skipped. Only each group of 32 cards
// keeps its 64-bit start, and the 32-bit distance from there to the start of
// its 17th card: a card's text is found by counting at most 15 separators
// from the nearer of the two, which the walk does only for a card it draws,
// just before writing it. With the dealt flags as bits, that is half a byte
// per card beside the texts.
inline constexpr unsigned text_segment_shift = 20;   // the first segment: 1 MiB of text
inline constexpr unsigned group_segment_shift = 12;  // the first segment: 4096 groups
inline constexpr unsigned deck_group_shift = 5;      // 32 cards a group
// Cards from a group's start, or from its middle, to their own start: for
// lines of 2047 bytes at most 30 KiB to count over, well under the cost of
// the write call that follows.
inline constexpr std::size_t half_group = std::size_t{1} << (deck_group_shift - 1);
// Stands after each text, and a card's text is found by counting these: an
// LF, as in the file, so that no text holds one and lines stay as they came.
inline constexpr char card_separator = '\n';

struct deck {
  segmented_array<char, text_segment_shift> text_bytes;  // each text, then card_separator
  std::uint64_t text_end = 0;                            // the position after the last separator
  growable_array<std::uint64_t> segment_ends;            // per full segment: the end of its texts
  segmented_array<std::uint64_t, group_segment_shift> group_starts;  // per group of cards
  // per group of more than half_group cards: its middle card's distance from its start
  segmented_array<std::uint32_t, group_segment_shift> group_middles;
  growable_array<std::uint64_t> dealt_bits;  // one bit per card
  std::int32_t size = 0;                     // the deck size: the number of cards
};

// Appends a card with the given text. False when memory runs out, the deck
// already holds the most cards a signed 32-bit size can count, or the text
// holds the separator (a line never does).
[[nodiscard]] bool append_card(deck& cards, std::string_view text);

// Makes room for count more text bytes in one segment and returns where they
// go, or nullptr when memory runs out. When the current segment lacks the
// room, the next one is begun and the bytes from carried_from to the end (a
// line not yet complete) move there; carried_from is updated to match.
char* text_room(deck& cards, std::uint64_t& carried_from, std::size_t count);

// Notes the start of the card numbered index, the next one, where its group
// keeps one. False when memory runs out. Always inline: the loader's split
// calls it for every card, and a call would cost more than its work.
[[nodiscard, gnu::always_inline]] inline bool note_card_start(deck& cards, std::size_t index,
                                                              std::uint64_t start) {
  const std::size_t in_group = index & ((std::size_t{1} << deck_group_shift) - 1);
  if (in_group == 0) return cards.group_starts.push_back(start);
  if (in_group != half_group) return true;
  // A group spans at most 32 texts of 2048 bytes and a few skipped segment
  // tails: well inside 32 bits.
  const std::uint64_t group_start = cards.group_starts[index >> deck_group_shift];
  return cards.group_middles.push_back(static_cast<std::uint32_t>(start - group_start));
}

// Makes the dealt flags, all false. Called once, after the last append.
[[nodiscard]] bool finish_loading(deck& cards);

// The text of a card, without its separator, found with the given kernels.
std::string_view card_text(const deck& cards, std::int32_t index,
                           kernel_set kernels = best_kernels());

// Where counting to a card's text starts: the start its group notes for the
// half of the group that holds it. The card is i mod half_group texts on.
inline std::uint64_t half_group_start(const deck& cards, std::size_t i) {
  std::uint64_t start = cards.group_starts[i >> deck_group_shift];
  if ((i & ((std::size_t{1} << deck_group_shift) - 1)) >= half_group) {
    start += cards.group_middles[i >> deck_group_shift];
  }
  return start;
}

// Asks ahead for where card_text will start counting for card i: a hint only.
inline void fetch_card_text(const deck& cards, std::size_t i) {
  prefetch(cards.text_bytes.at(static_cast<std::size_t>(half_group_start(cards, i))));
}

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
