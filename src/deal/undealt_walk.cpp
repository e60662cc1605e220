#include "deal/undealt_walk.h"

#include <algorithm>

#include "deck/growable_array.h"

namespace cardset {

std::int32_t undealt_walk(deck& cards, std::uint32_t largest_passing, kernel_set kernels,
                          std::int32_t wanted, std::uint32_t state, std::uint32_t next_card,
                          random_source& source, std::uint32_t& dealt_count, card_writer writer) {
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
  draw_queue queue(cards, writer, kernels);
  std::int32_t drawn = 0;
  for (;;) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t at = state_of[i];
      if (random_value_of(at) <= largest_passing) {
        queue.draw(static_cast<std::int32_t>(card_of[i]), dealt_count);
        if (++drawn == wanted) {
          queue.finish();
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

namespace {

// The natural logarithm of ratio >= 1, within 4 %. Not std::log: on 32-bit
// x86 its result would come back through the x87 stack.
double rough_log(double ratio) {
  double halvings = 0;
  while (ratio >= 2) {
    ratio /= 2;
    ++halvings;
  }
  return halvings * 0.6931471805599453 + 2 * (ratio - 1) / (ratio + 1);
}

// Rough costs in nanoseconds, measured on the machines here: a visit in the
// batched walk (a test per 64 visits, the values of a batch that passes),
// and a card in a round of the undealt walk or in making its list.
constexpr double batch_test_cost = 5.0;
constexpr double passing_batch_cost = 50.0;
constexpr double undealt_card_cost = 1.5;

}  // namespace

bool undealt_walk_pays(std::int32_t deck_size, std::uint32_t largest_passing,
                       std::uint32_t dealt_count, std::int32_t wanted) {
  const double n = deck_size;
  const double left = n - dealt_count;
  // The list takes 8 bytes a card left: at most 16 MiB beside the deck.
  constexpr double most_listed = 2.0 * 1024 * 1024;
  if (wanted <= 0 || left <= 0 || left > most_listed) return false;
  const double pass = (largest_passing + 1.0) / 32768.0;
  double silent = 1.0 - pass;  // (1 - pass)^64: a batch in which no value passes
  for (int square = 0; square < 6; ++square) silent *= silent;
  const double per_visit = (batch_test_cost + (1.0 - silent) * passing_batch_cost) / 64.0;
  // Rounds until wanted of the cards left have met a passing value.
  const double rounds =
      rough_log((left + 0.5) / (left - std::min<double>(wanted, left) + 0.5)) / pass;
  return rounds * (n * per_visit - left * undealt_card_cost) > n * undealt_card_cost;
}

}  // namespace cardset
