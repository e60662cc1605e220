#include "deal/walk_plan.h"

#include <algorithm>

namespace cardset {
namespace {

// The cost of making the table, counted in visits of the batched walk
// (about 0.08 ns each with AVX2): 0.35 to 0.65 ms per passing value here,
// fresh memory included.
constexpr double table_cost_per_value = 6.0e6;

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

// The visits a set is expected to take: each passing visit lands on an
// undealt card with chance undealt / deck size, so the draws take about
// deck_size * (H(undealt) - H(undealt - cards_per_set)) passing visits.
double expected_visits(std::int32_t largest, std::int32_t deck_size, std::uint32_t dealt_count,
                       std::int32_t cards_per_set) {
  const double undealt = static_cast<double>(deck_size) - static_cast<double>(dealt_count);
  const double passing =
      static_cast<double>(deck_size) *
      rough_log((undealt + 0.5) / (std::max(undealt - cards_per_set, 0.0) + 0.5));
  return passing * 32768.0 / (largest + 1.0);
}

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

walk_plan make_walk_plan(std::int32_t deck_size, double draw_probability, kernel_set kernels,
                         walk_choice choice) {
  walk_plan plan;
  plan.rule = make_draw_rule(deck_size, draw_probability);
  plan.kernels = kernels_available(kernels) ? kernels : kernel_set::plain;
  plan.choice = choice;
  return plan;
}

const passing_positions* passing_table_for_set(walk_plan& plan, std::int32_t deck_size,
                                               std::uint32_t dealt_count,
                                               std::int32_t cards_per_set) {
  const std::int32_t largest = plan.rule.largest_passing;
  if (plan.choice != walk_choice::cheapest) return nullptr;
  if (largest < 0 || largest > passing_table_largest) return nullptr;
  if (plan.passing_table.largest == largest) return &plan.passing_table;
  plan.batched_visits += expected_visits(largest, deck_size, dealt_count, cards_per_set);
  if (plan.batched_visits < table_cost_per_value * (largest + 1.0)) return nullptr;
  if (!make_passing_positions(plan.passing_table, largest)) return nullptr;
  return &plan.passing_table;
}

}  // namespace cardset
