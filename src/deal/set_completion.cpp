#include "deal/set_completion.h"

#include <algorithm>

#include "deal/deal_set.h"

namespace cardset {

bool sets_fit_the_cycle(std::int32_t deck_size, std::int32_t largest_passing,
                        std::int32_t cards_per_set, std::int32_t set_count) {
  if (cards_per_set <= 0 || set_count <= 0) return true;
  if (largest_passing < 0) return false;
  const std::int64_t per_set = cards_per_set;
  const std::int64_t sets_before_recycle = recycle_limit(deck_size) / per_set;  // k
  if (set_count <= sets_before_recycle) return true;
  return (sets_before_recycle + 1) * per_set <= deck_size;
}

bool sets_can_complete(deck& cards, const walk_plan& plan, walk_tables& tables,
                       std::int32_t cards_per_set, std::int32_t set_count,
                       const random_source& source) {
  if (!sets_fit_the_cycle(cards.size, plan.rule.largest_passing, cards_per_set, set_count)) {
    return false;
  }
  if (cards_per_set <= 0 || set_count <= 0) return true;
  if (every_card_reachable(plan.rule.reach)) return true;

  // A set starts with at most (k or set_count - 1) * cards_per_set cards
  // dealt; if the reachable cards outnumber those by a set, no set fails.
  const std::int64_t per_set = cards_per_set;
  const std::int64_t most_dealt =
      std::min<std::int64_t>(recycle_limit(cards.size) / per_set, std::int64_t{set_count} - 1) *
      per_set;
  if (plan.rule.reach.reachable_in_a_set - most_dealt >= per_set) return true;

  // Which cards are dealt, and so which set fails, depends on the walk.
  random_source walker = source;
  std::uint32_t dealt_count = 0;
  const card_writer nowhere{nullptr, [](void*, std::int32_t) {}};
  bool complete = true;
  for (std::int64_t number = 1; number <= set_count && complete; ++number) {
    complete =
        deal_set(cards, plan, tables, cards_per_set, walker, dealt_count, nowhere) == cards_per_set;
    apply_recycle_rule(cards, dealt_count, cards.size);
  }
  clear_dealt(cards);
  return complete;
}

}  // namespace cardset
