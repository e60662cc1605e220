#include "deal/reachable_cards.h"

#include <bit>

#include "deal/random_source.h"

namespace cardset {

reach_table make_reach_table(std::int32_t deck_size, std::int32_t largest_passing) {
  reach_table reach;
  if (deck_size <= 0 || largest_passing < 0) return reach;
  const auto bits = static_cast<unsigned>(std::countr_zero(static_cast<std::uint32_t>(deck_size)));
  if (bits <= 16) return reach;
  const std::uint32_t fields = std::uint32_t{1} << (bits - 16);  // values of bits 16 to k - 1
  const auto largest = static_cast<std::uint32_t>(largest_passing);
  if (largest >= fields - 1) return reach;

  const std::uint64_t period = std::uint64_t{1} << bits;
  const std::uint64_t passing = std::uint64_t{largest + 1} << 16;
  reach.period_bits = bits;
  reach.cards_per_residue = deck_size >> bits;
  reach.reachable_in_a_set = static_cast<std::int64_t>(passing) * reach.cards_per_residue;
  reach.lists_reachable = passing <= period - passing;
  reach.positions.reserve(
      static_cast<std::size_t>(reach.lists_reachable ? passing : period - passing));
  if (reach.lists_reachable && passing * bits <= period) {
    // Few passing states: find each one's position directly.
    for (std::uint32_t field = 0; field <= largest; ++field) {
      for (std::uint32_t low = 0; low < 0x10000; ++low) {
        reach.positions.push_back(
            static_cast<std::uint32_t>(cycle_position(field << 16 | low, bits)));
      }
    }
  } else {
    // Otherwise go round the cycle once.
    std::uint32_t state = 0;
    for (std::uint64_t position = 0; position < period; ++position) {
      const bool passes = ((state >> 16) & (fields - 1)) <= largest;
      if (passes == reach.lists_reachable) {
        reach.positions.push_back(static_cast<std::uint32_t>(position));
      }
      state = state * random_multiplier + random_increment;
    }
  }
  return reach;
}

std::int64_t reachable_undealt(const reach_table& reach, const deck& cards,
                               std::uint32_t dealt_count, std::uint32_t start_state) {
  const std::uint64_t period = std::uint64_t{1} << reach.period_bits;
  const std::uint64_t mask = period - 1;
  // Card j is first visited at step j + 1 of the set.
  const std::uint64_t first_step = cycle_position(start_state, reach.period_bits) + 1;
  const auto deck_size = static_cast<std::uint64_t>(cards.size);
  std::int64_t listed_undealt = 0;
  for (const std::uint32_t position : reach.positions) {
    for (std::uint64_t card = (position - first_step) & mask; card < deck_size; card += period) {
      if (!is_dealt(cards, static_cast<std::int32_t>(card))) ++listed_undealt;
    }
  }
  if (reach.lists_reachable) return listed_undealt;
  return static_cast<std::int64_t>(deck_size) - dealt_count - listed_undealt;
}

}  // namespace cardset
