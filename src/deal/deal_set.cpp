#include "deal/deal_set.h"

#include "deal/batched_walk.h"
#include "deal/passing_walk.h"

namespace cardset {

std::int32_t deal_set(deck& cards, walk_plan& plan, std::int32_t cards_per_set,
                      random_source& source, std::uint32_t& dealt_count, card_writer writer) {
  if (cards_per_set <= 0) return 0;
  if (!set_can_end(cards, plan.rule, cards_per_set, dealt_count, source.state)) return 0;
  if (const passing_positions* table =
          passing_table_for_set(plan, cards.size, dealt_count, cards_per_set)) {
    return passing_walk(cards, *table, cards_per_set, source, dealt_count, writer);
  }
  return batched_walk(cards, static_cast<std::uint32_t>(plan.rule.largest_passing), plan.kernels,
                      plan.choice == walk_choice::cheapest, cards_per_set, source, dealt_count,
                      writer);
}

std::int32_t deal_set(deck& cards, double draw_probability, std::int32_t cards_per_set,
                      random_source& source, std::uint32_t& dealt_count, card_writer writer) {
  if (cards_per_set <= 0) return 0;
  walk_plan plan = make_walk_plan(cards.size, draw_probability);
  return deal_set(cards, plan, cards_per_set, source, dealt_count, writer);
}

}  // namespace cardset
