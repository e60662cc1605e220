#include "deal/walk_plan.h"

#include <algorithm>

namespace cardset {
namespace {

// The cost model, in nanoseconds throughout, measured on the machines here
// with AVX2: a test of a batch of 64 visits, the values of a batch in which
// some value passes, a card in a round of the undealt walk or in making its
// list, and a passing value's share of the passing-visit table (0.35 to
// 0.65 ms, fresh memory included).
constexpr double batch_test_cost = 5.0;
constexpr double passing_batch_cost = 50.0;
constexpr double undealt_card_cost = 1.5;
constexpr double table_cost_per_value = 480000.0;
constexpr double passing_visit_cost = 10.0;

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

// The chance that a value is at most largest.
double pass_chance(std::uint32_t largest) { return (largest + 1.0) / 32768.0; }

// A visit's share of the batched walk's cost: every batch is tested, and a
// batch in which some value passes is looked at.
double batched_cost_per_visit(std::uint32_t largest) {
  double silent = 1.0 - pass_chance(largest);  // (1 - pass)^64: no value of a batch passes
  for (int square = 0; square < 6; ++square) silent *= silent;
  return (batch_test_cost + (1.0 - silent) * passing_batch_cost) / 64.0;
}

// The passing visits a walk is expected to take to draw `cards` more with
// dealt_count of the deck's cards dealt: each lands on an undealt card with
// chance undealt / deck size, so about deck_size * (H(undealt) -
// H(undealt - cards)) of them.
double expected_passing_visits(const walk_plan& plan, double dealt_count, double cards) {
  const double n = plan.deck_size;
  const double undealt = n - dealt_count;
  return n * rough_log((undealt + 0.5) / (std::max(undealt - cards, 0.0) + 0.5));
}

// What the batched walk costs to reach that many passing visits: it visits
// every card on the way.
double batched_cost_of(const walk_plan& plan, double passing_visits) {
  const auto largest = static_cast<std::uint32_t>(plan.rule.largest_passing);
  return passing_visits / pass_chance(largest) * batched_cost_per_visit(largest);
}

// Whether sets of `cards` walk less than the deck from a fresh deck's
// start. Such sets leave the cards they dealt at the deck's front, and so
// did the sets before them: the front's list (front_list.h) passes over
// those at little cost, and each set costs about what it would on a fresh
// deck. Longer walks deal all over the deck and visit every card on their
// way.
bool sets_leave_a_front(const walk_plan& plan, double cards) {
  const auto largest = static_cast<std::uint32_t>(plan.rule.largest_passing);
  return expected_passing_visits(plan, 0, cards) / pass_chance(largest) < plan.deck_size;
}

// What the batched walk is expected to cost a set of `cards` with
// dealt_count dealt.
double batched_set_cost(const walk_plan& plan, double dealt_count, double cards) {
  const double from = sets_leave_a_front(plan, cards) ? 0 : dealt_count;
  return batched_cost_of(plan, expected_passing_visits(plan, from, cards));
}

}  // namespace

walk_plan make_walk_plan(std::int32_t deck_size, double draw_probability, kernel_set kernels,
                         walk_choice choice) {
  walk_plan plan;
  plan.deck_size = deck_size;
  plan.rule = make_draw_rule(deck_size, draw_probability);
  plan.kernels = kernels_available(kernels) ? kernels : kernel_set::plain;
  plan.batch = batch_kernels_for(plan.kernels);
  plan.choice = choice;
  return plan;
}

void expect_sets(const walk_plan& plan, walk_tables& tables, std::int32_t cards_per_set,
                 std::int32_t set_count) {
  tables.run_table_saving = 0;
  if (plan.choice != walk_choice::cheapest || plan.rule.largest_passing < 0) return;
  if (plan.deck_size <= 0 || cards_per_set <= 0 || set_count <= 0) return;
  // The deck is put back after the set that deals more than the recycle
  // limit, and the sets between two recycles cost the same each time round;
  // within a round the sets' visits add up to those of one walk drawing
  // them all.
  // 32-bit counts: on 32-bit x86 a 64-bit one would reach a double only
  // through the x87 unit.
  const std::int32_t per_round = recycle_limit(plan.deck_size) / cards_per_set + 1;
  const std::int32_t rounds = set_count / per_round;
  const std::int32_t rest = set_count % per_round;
  const double round_cards = static_cast<double>(per_round) * cards_per_set;
  const double rest_cards = static_cast<double>(rest) * cards_per_set;
  const double passing =
      static_cast<double>(rounds) * expected_passing_visits(plan, 0, round_cards) +
      expected_passing_visits(plan, 0, rest_cards);
  const double batched =
      sets_leave_a_front(plan, cards_per_set)
          ? static_cast<double>(set_count) * batched_set_cost(plan, 0, cards_per_set)
          : batched_cost_of(plan, passing);
  tables.run_table_saving = batched - passing * passing_visit_cost;
}

const passing_positions* passing_table_for_set(const walk_plan& plan, walk_tables& tables,
                                               std::uint32_t dealt_count,
                                               std::int32_t cards_per_set) {
  const std::int32_t largest = plan.rule.largest_passing;
  if (plan.choice != walk_choice::cheapest) return nullptr;
  if (largest < 0 || largest > passing_table_largest) return nullptr;
  if (tables.passing_table.largest == largest) return &tables.passing_table;
  tables.batched_cost += batched_set_cost(plan, dealt_count, cards_per_set);
  const double paid_for = std::max(tables.batched_cost, tables.run_table_saving);
  if (paid_for < table_cost_per_value * (largest + 1.0)) return nullptr;
  if (!make_passing_positions(tables.passing_table, largest)) return nullptr;
  return &tables.passing_table;
}

bool undealt_walk_pays(const walk_plan& plan, std::uint32_t dealt_count, std::int32_t wanted) {
  if (plan.choice != walk_choice::cheapest || plan.rule.largest_passing < 0) return false;
  const double n = plan.deck_size;
  const double left = n - dealt_count;
  // The list takes 8 bytes a card left: at most 16 MiB beside the deck.
  constexpr double most_listed = 2.0 * 1024 * 1024;
  if (wanted <= 0 || left <= 0 || left > most_listed) return false;
  const auto largest = static_cast<std::uint32_t>(plan.rule.largest_passing);
  // Rounds until wanted of the cards left have met a passing value; each
  // costs a visit of every card one way, a visit of every card left the other.
  const double rounds = rough_log((left + 0.5) / (left - std::min<double>(wanted, left) + 0.5)) /
                        pass_chance(largest);
  return rounds * (n * batched_cost_per_visit(largest) - left * undealt_card_cost) >
         n * undealt_card_cost;
}

}  // namespace cardset
