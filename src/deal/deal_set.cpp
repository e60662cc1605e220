#include "deal/deal_set.h"

#include "deal/batched_walk.h"
#include "deal/front_list.h"
#include "deal/passing_walk.h"
#include "deal/undealt_walk.h"

namespace cardset {
namespace {

// From `at` on, round by round, until `wanted` more are drawn.
std::int32_t deal_rounds(deck& cards, const walk_plan& plan, std::int32_t wanted, walk_place& at,
                         random_source& source, std::uint32_t& dealt_count, card_writer writer) {
  const auto largest = static_cast<std::uint32_t>(plan.rule.largest_passing);
  std::int32_t drawn = 0;
  for (;;) {
    const std::int32_t left = wanted - drawn;
    if (undealt_walk_pays(plan, dealt_count, left)) {
      const std::int32_t rest =
          undealt_walk(cards, largest, left, at.state, at.next_card, source, dealt_count, writer);
      // Out of memory for its list: on visiting every card, and asked again next round.
      if (rest >= 0) return drawn + rest;
    }
    drawn += batched_walk(cards, largest, plan.batch, left, at, source, dealt_count, writer);
    if (drawn == wanted) return drawn;
  }
}

}  // namespace

// The choice of walk, all of it:
//   cards_per_set 0 or less          nothing, no value taken
//   the set could never end          nothing, no value taken (set_can_end)
//   few passing values, long walks   passing_walk: from passing visit to passing visit
//   otherwise                        front_walk over the deck's front where earlier
//                                    sets left few cards undealt (not where the plan
//                                    is pinned to the batched walk); then round by
//                                    round, undealt_walk where few undealt cards are
//                                    left and many wanted: visits only those, to the
//                                    set's end; else batched_walk, to the round's end
std::int32_t deal_set(deck& cards, const walk_plan& plan, walk_tables& tables,
                      std::int32_t cards_per_set, random_source& source, std::uint32_t& dealt_count,
                      card_writer writer) {
  if (cards_per_set <= 0) return 0;
  if (!set_can_end(cards, plan.rule, cards_per_set, dealt_count, source.state)) return 0;
  if (const passing_positions* table =
          passing_table_for_set(plan, tables, dealt_count, cards_per_set)) {
    return passing_walk(cards, *table, cards_per_set, source, dealt_count, writer);
  }
  walk_place at{source.state, 0};
  if (plan.choice != walk_choice::cheapest) {
    return deal_rounds(cards, plan, cards_per_set, at, source, dealt_count, writer);
  }
  const auto largest = static_cast<std::uint32_t>(plan.rule.largest_passing);
  std::int32_t drawn = front_walk(cards, tables.front, largest, plan.batch, cards_per_set, at,
                                  source, dealt_count, writer);
  if (drawn < cards_per_set) {
    drawn += deal_rounds(cards, plan, cards_per_set - drawn, at, source, dealt_count, writer);
  }
  note_set_end(tables.front, cards, dealt_count);
  return drawn;
}

}  // namespace cardset
