#include "deal/passing_walk.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cardset {

namespace {

// A jump of 2^16 steps leaves the low 16 bits of a state as they are.
constexpr random_jump jump_of_2_16 = power_of_two_jumps[16];
static_assert((jump_of_2_16.multiplier & 0xFFFFu) == 1 && (jump_of_2_16.increment & 0xFFFFu) == 0);
constexpr std::uint32_t step_high = jump_of_2_16.multiplier >> 16;
constexpr std::uint32_t increment_high = jump_of_2_16.increment >> 16;
static_assert(step_high % 2 == 0 && increment_high % 2 == 1);

}  // namespace

bool make_passing_positions(passing_positions& table, std::int32_t largest) {
  table.largest = -1;
  table.low.shrink_to(0);
  table.run_ends.shrink_to(0);
  if (largest < 0 || largest > passing_table_largest) return false;
  const auto values = static_cast<std::uint32_t>(largest) + 1;
  const std::size_t count = std::size_t{values} << 16;
  constexpr std::size_t runs = passing_positions::runs;  // positions by their bits 16 to 30
  growable_array<std::uint32_t>& run_starts = table.run_ends;
  if (!run_starts.assign_zeros(runs + 1) || !table.low.assign_zeros(count)) {
    table.low.shrink_to(0);
    table.run_ends.shrink_to(0);
    return false;
  }
  // The state t steps after 0 stands at position t, and the states with
  // its low 16 bits at t + m * 2^16. A jump of 2^16 steps keeps the low 16
  // bits r and adds odd(r) = (step_high * r + increment_high) mod 2^16 to
  // the bits above them, so after m jumps bits 16 to 30 are those of the
  // state at t plus m * odd(r), and each passing value gives one m. Taken
  // twice: once to count the positions per m, once to place them, sorted
  // by m and, within, by t as they come.
  for (int pass = 0; pass < 2; ++pass) {
    std::uint32_t state = 0;
    for (std::uint32_t t = 0; t < (1u << 16); ++t) {
      const std::uint32_t high = (state >> 16) & 0x7FFFu;
      const std::uint32_t step = step_high * (state & 0xFFFFu) + increment_high;  // odd
      std::uint32_t inverse = step;  // right in 3 bits; each round doubles them
      for (int round = 0; round < 3; ++round) inverse *= 2 - step * inverse;
      for (std::uint32_t value = 0; value < values; ++value) {
        const std::uint32_t m = ((value - high) * inverse) & 0x7FFFu;
        if (pass == 0) {
          ++run_starts[m + 1];
        } else {
          table.low[run_starts[m]++] = static_cast<std::uint16_t>(t);
        }
      }
      state = state * random_multiplier + random_increment;
    }
    if (pass == 0) {
      for (std::size_t run = 1; run <= runs; ++run) run_starts[run] += run_starts[run - 1];
    }
  }
  table.largest = largest;
  return true;
}

namespace {

// Asks for what looking at a card will read: its dealt flag.
void fetch_ahead(const deck& cards, std::uint32_t card) { prefetch(&cards.dealt_bits[card >> 6]); }

}  // namespace

std::int32_t passing_walk(deck& cards, const passing_positions& table, std::int32_t cards_per_set,
                          random_source& source, std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  if (deck_size == 0 || table.size() < 2 || cards_per_set <= 0) return 0;
  const std::uint32_t start = source.state;
  passing_visits visits(table, start, deck_size);
  // The visits a few ahead of the one looked at, whose dealt flags are
  // fetched meanwhile: the cards come in no order.
  constexpr std::size_t ahead = 8;
  std::array<passing_visits::visit, ahead> upcoming{};
  for (auto& visit : upcoming) visit = visits.advance();
  std::int32_t drawn = 0;
  for (std::size_t slot = 0;; slot = (slot + 1) % ahead) {
    const passing_visits::visit visit = upcoming[slot];
    const passing_visits::visit later = visits.advance();
    upcoming[slot] = later;
    fetch_ahead(cards, later.card);
    const auto index = static_cast<std::int32_t>(visit.card);
    if (is_dealt(cards, index)) continue;
    draw_card(cards, index, dealt_count, writer);
    if (++drawn == cards_per_set) {
      source.state = apply_jump(jump_of(visit.steps), start);
      return drawn;
    }
  }
}

}  // namespace cardset
