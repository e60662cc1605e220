#include "deck/card_texts.h"

#include <bit>
#include <cstring>

namespace cardset {
namespace {

// The deck is cut into at most about this many stretches: sorted by
// stretch, the lookups run through the deck in one direction, and within a
// stretch (a few hundred cards of a large deck) they stay in the caches.
constexpr unsigned stretch_count_bits = 16;

}  // namespace

bool prepare_text_lookup(text_lookup& lookup, std::int32_t deck_size, std::size_t most_cards,
                         std::size_t copy_limit) {
  const auto width = static_cast<unsigned>(std::bit_width(static_cast<std::uint32_t>(deck_size)));
  lookup.stretch_shift = width > stretch_count_bits ? width - stretch_count_bits : 0;
  const std::size_t stretches = (static_cast<std::size_t>(deck_size) >> lookup.stretch_shift) + 1;
  lookup.copy_limit = copy_limit < placed_in_deck ? copy_limit : placed_in_deck - 1;
  // Room only, where it is large: a page of it costs nothing until written.
  return lookup.stretch_starts.assign_zeros(stretches + 1) &&
         lookup.order.reserve_more(most_cards) && lookup.sorted.reserve_more(most_cards) &&
         lookup.found_at.reserve_more(most_cards) && lookup.found_length.reserve_more(most_cards) &&
         lookup.found.reserve_more(lookup.copy_limit) && lookup.places.reserve_more(most_cards) &&
         lookup.copies.reserve_more(lookup.copy_limit);
}

void find_card_texts(const deck& cards, std::span<const std::uint32_t> card_indexes,
                     text_lookup& lookup, kernel_set kernels) {
  const unsigned shift = lookup.stretch_shift;
  // A counting sort by stretch.
  std::uint32_t* const starts = lookup.stretch_starts.data();
  const std::size_t stretches = lookup.stretch_starts.size() - 1;
  std::memset(starts, 0, lookup.stretch_starts.size() * sizeof(std::uint32_t));
  for (const std::uint32_t card : card_indexes) ++starts[(card >> shift) + 1];
  for (std::size_t s = 1; s <= stretches; ++s) starts[s] += starts[s - 1];
  std::uint32_t* const order = lookup.order.data();
  std::uint32_t* const sorted = lookup.sorted.data();
  for (std::size_t i = 0; i < card_indexes.size(); ++i) {
    const std::uint32_t at = starts[card_indexes[i] >> shift]++;
    order[at] = static_cast<std::uint32_t>(i);
    sorted[at] = card_indexes[i];
  }
  // The texts in deck order, as found: each asked for a few cards ahead,
  // since the cards of a block lie far apart in a large deck.
  constexpr std::size_t ahead = 8;
  char* const found = lookup.found.data();
  std::uint32_t* const found_at = lookup.found_at.data();
  std::uint16_t* const found_length = lookup.found_length.data();
  std::size_t found_bytes = 0;
  for (std::size_t k = 0; k < card_indexes.size(); ++k) {
    if (k + ahead < card_indexes.size()) fetch_card_text(cards, sorted[k + ahead]);
    const std::uint32_t i = order[k];
    const std::uint32_t card = sorted[k];
    const std::string_view text = card_text(cards, static_cast<std::int32_t>(card), kernels);
    if (text.size() < lookup.copy_limit - found_bytes) {
      std::memcpy(found + found_bytes, text.data(), text.size());
      found[found_bytes + text.size()] = card_separator;
      found_at[i] = static_cast<std::uint32_t>(found_bytes);
      found_length[i] = static_cast<std::uint16_t>(text.size());
      found_bytes += text.size() + 1;
    } else {
      found_at[i] = card | placed_in_deck;
    }
  }
  // Again in drawing order: the same bytes, so they fit as they did.
  char* const copies = lookup.copies.data();
  std::uint32_t* const places = lookup.places.data();
  std::size_t copied = 0;
  for (std::size_t i = 0; i < card_indexes.size(); ++i) {
    const std::uint32_t at = found_at[i];
    if ((at & placed_in_deck) != 0) {
      places[i] = at;
      continue;
    }
    // The length as noted: no load of the text waits for another's.
    const std::size_t with_separator = found_length[i] + std::size_t{1};
    std::memcpy(copies + copied, found + at, with_separator);
    places[i] = static_cast<std::uint32_t>(copied);
    copied += with_separator;
  }
}

std::string_view placed_text(const deck& cards, const text_lookup& lookup, std::size_t i,
                             kernel_set kernels) {
  const std::uint32_t place = lookup.places[i];
  if ((place & placed_in_deck) != 0)
    return card_text(cards, static_cast<std::int32_t>(place & ~placed_in_deck), kernels);
  return {lookup.copies.data() + place, lookup.found_length[i]};
}

}  // namespace cardset
