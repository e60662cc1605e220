#include "deal/walk_rule.h"

#include <cmath>

namespace cardset {

std::int32_t largest_passing_value(double draw_probability) {
  if (std::isnan(draw_probability)) return 32767;
  // The product grows with r, so the passing values are 0 up to some r.
  std::int32_t low = -1;      // passes (or -1)
  std::int32_t high = 32768;  // fails (or past the end)
  while (high - low > 1) {
    const std::int32_t mid = low + (high - low) / 2;
    if (value_passes(static_cast<std::uint32_t>(mid), draw_probability)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low;
}

draw_rule make_draw_rule(std::int32_t deck_size, double draw_probability) {
  draw_rule rule;
  rule.largest_passing = largest_passing_value(draw_probability);
  rule.reach = make_reach_table(deck_size, rule.largest_passing);
  return rule;
}

bool set_can_end(const deck& cards, const draw_rule& rule, std::int32_t cards_per_set,
                 std::uint32_t dealt_count, std::uint32_t start_state) {
  if (rule.largest_passing < 0) return false;
  const std::int64_t wanted = cards_per_set;
  if (std::int64_t{cards.size} - std::int64_t{dealt_count} < wanted) return false;
  if (every_card_reachable(rule.reach)) return true;
  // At most dealt_count of the reachable cards are dealt; the exact count
  // looks at the cards only when that bound leaves the answer open.
  if (rule.reach.reachable_in_a_set - std::int64_t{dealt_count} >= wanted) return true;
  return reachable_undealt(rule.reach, cards, dealt_count, start_state) >= wanted;
}

std::int32_t recycle_limit(std::int32_t deck_size) {
  return static_cast<std::int32_t>(static_cast<double>(deck_size) * 0.75);
}

void apply_recycle_rule(deck& cards, std::uint32_t& dealt_count, std::int32_t deck_size) {
  if (dealt_count > static_cast<std::uint32_t>(recycle_limit(deck_size))) {
    clear_dealt(cards);
    dealt_count = 0;
  }
}

}  // namespace cardset
