#include "deal/undealt_walk.h"

#include "shared/growable_array.h"

namespace cardset {

std::int32_t undealt_walk(deck& cards, std::uint32_t largest_passing, std::int32_t wanted,
                          std::uint32_t state, std::uint32_t next_card, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  const std::size_t undealt = deck_size - dealt_count;
  // Each undealt card with the state of its next visit, in the order of those visits.
  growable_array<std::uint32_t> card_of;
  growable_array<std::uint32_t> state_of;
  if (!card_of.assign_zeros(undealt) || !state_of.assign_zeros(undealt)) return -1;
  std::size_t count = 0;
  std::uint32_t card = next_card;
  for (std::uint32_t step = 0; step < deck_size; ++step) {
    state = state * random_multiplier + random_increment;
    if (!is_dealt(cards, static_cast<std::int32_t>(card)) && count < undealt) {
      card_of[count] = card;
      state_of[count] = state;
      ++count;
    }
    card = card + 1 == deck_size ? 0 : card + 1;
  }
  // A round: every card left, in order; the drawn ones leave the list.
  const random_jump next_visit = jump_of(deck_size);
  std::int32_t drawn = 0;
  for (;;) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t at = state_of[i];
      if (random_value_of(at) <= largest_passing) {
        draw_card(cards, static_cast<std::int32_t>(card_of[i]), dealt_count, writer);
        if (++drawn == wanted) {
          source.state = at;
          return drawn;
        }
        continue;
      }
      card_of[kept] = card_of[i];
      state_of[kept] = apply_jump(next_visit, at);
      ++kept;
    }
    count = kept;
  }
}

}  // namespace cardset
