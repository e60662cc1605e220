#include "deck/deck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "deck/find_separator.h"

namespace cardset {

char* text_room(deck& cards, std::uint64_t& carried_from, std::size_t count) {
  using texts = decltype(cards.text_bytes);
  const std::uint64_t carried = cards.text_end - carried_from;
  const std::size_t segment = texts::segment_of(static_cast<std::size_t>(carried_from));
  const std::uint64_t segment_end = texts::segment_start(segment) + texts::segment_length(segment);
  if (carried_from + carried + count > segment_end) {
    const std::uint64_t next = segment_end;
    char* const moved = cards.text_bytes.room(static_cast<std::size_t>(next),
                                              static_cast<std::size_t>(carried) + count);
    if (moved == nullptr || !cards.segment_ends.push_back(carried_from)) return nullptr;
    std::memcpy(moved, cards.text_bytes.at(static_cast<std::size_t>(carried_from)),
                static_cast<std::size_t>(carried));
    carried_from = next;
    cards.text_end = next + carried;
  }
  // A segment filled to its last byte ends there.
  while (cards.segment_ends.size() < texts::segment_of(static_cast<std::size_t>(cards.text_end))) {
    if (!cards.segment_ends.push_back(cards.text_end)) return nullptr;
  }
  return cards.text_bytes.room(static_cast<std::size_t>(cards.text_end), count);
}

bool append_card(deck& cards, std::string_view text) {
  if (cards.size == INT32_MAX || text.find(card_separator) != std::string_view::npos) return false;
  std::uint64_t nothing_carried = cards.text_end;
  char* const place = text_room(cards, nothing_carried, text.size() + 1);
  if (place == nullptr) return false;
  const auto index = static_cast<std::size_t>(cards.size);
  const std::uint64_t start = cards.text_end;
  if (!note_card_start(cards, index, start)) return false;
  if (!text.empty()) std::memcpy(place, text.data(), text.size());
  place[text.size()] = card_separator;
  cards.text_end += text.size() + 1;
  ++cards.size;
  return true;
}

namespace {

using texts = decltype(deck{}.text_bytes);

// Where the texts of a segment end: past the last separator in it.
std::uint64_t texts_end(const deck& cards, std::size_t segment) {
  return segment < cards.segment_ends.size() ? cards.segment_ends[segment] : cards.text_end;
}

}  // namespace

std::string_view card_text(const deck& cards, std::int32_t index, kernel_set kernels) {
  const auto i = static_cast<std::size_t>(index);
  std::uint64_t start = half_group_start(cards, i);
  const std::size_t before = i & (half_group - 1);
  std::size_t segment = texts::segment_of(static_cast<std::size_t>(start));
  // Past as many separators as the card has texts before it in its half group.
  if (before != 0) {
    std::size_t nth = before - 1;
    for (;;) {
      const auto length = static_cast<std::size_t>(texts_end(cards, segment) - start);
      const std::size_t found = find_separator(
          kernels, cards.text_bytes.at(static_cast<std::size_t>(start)), length, nth);
      if (found != length) {
        start += found + 1;
        break;
      }
      start = texts::segment_start(++segment);
    }
    // The text after the last of a segment begins the next segment.
    if (segment < cards.segment_ends.size() && start == cards.segment_ends[segment]) {
      start = texts::segment_start(++segment);
    }
  }
  const char* const text = cards.text_bytes.at(static_cast<std::size_t>(start));
  std::size_t first = 0;
  return {text, find_separator(kernels, text,
                               static_cast<std::size_t>(texts_end(cards, segment) - start), first)};
}

bool finish_loading(deck& cards) {
  return cards.dealt_bits.assign_zeros((static_cast<std::size_t>(cards.size) + 63) / 64);
}

void clear_dealt(deck& cards) {
  if (cards.dealt_bits.size() == 0) return;
  std::memset(cards.dealt_bits.data(), 0, cards.dealt_bits.size() * sizeof(std::uint64_t));
}

}  // namespace cardset
