#pragma once

// The references the walks are tested against, beside the tests that use
// them: the walk one generator step and one card at a time, as its rule
// states it (deal/walk_rule.h), and a single set dealt the way the run deals
// it. Every test and benchmark uses these; the product holds neither.

#include <cstdint>

#include "deal/deal_set.h"
#include "deal/random_source.h"
#include "deal/walk_rule.h"
#include "deck/deck.h"

namespace cardset::testing {

// From where the walk stands (the generator at source, the next visit of
// next_card): take a value on every visit before looking at the card, and
// draw every undealt card whose value passes, until wanted are drawn.
// passes(r) is the draw test. The caller makes sure the walk ends.
template <typename draw_test>
std::int32_t walk_one_step_from(deck& cards, draw_test passes, std::int32_t wanted,
                                random_source& source, std::int32_t next_card,
                                std::uint32_t& dealt_count, card_writer writer) {
  std::int32_t drawn = 0;
  std::int32_t cursor = next_card;
  while (drawn < wanted) {
    const std::uint32_t r = next_value(source);
    if (passes(r) && !is_dealt(cards, cursor)) {
      draw_card(cards, cursor, dealt_count, writer);
      ++drawn;
    }
    cursor = cursor + 1 == cards.size ? 0 : cursor + 1;
  }
  return drawn;
}

// One set, one generator step and one card at a time, from the deck's first
// card. Returns drawn_in_set. A set that could never be completed
// (set_can_end false) returns at once, drawing nothing and taking no value.
inline std::int32_t deal_set_one_step(deck& cards, double draw_probability,
                                      std::int32_t cards_per_set, random_source& source,
                                      std::uint32_t& dealt_count, card_writer writer) {
  if (cards_per_set <= 0) return 0;
  if (!set_can_end(cards, make_draw_rule(cards.size, draw_probability), cards_per_set, dealt_count,
                   source.state)) {
    return 0;
  }
  return walk_one_step_from(
      cards, [draw_probability](std::uint32_t r) { return value_passes(r, draw_probability); },
      cards_per_set, source, 0, dealt_count, writer);
}

// One set dealt by deal_set, with a plan and tables made for it alone.
inline std::int32_t deal_set_alone(deck& cards, double draw_probability, std::int32_t cards_per_set,
                                   random_source& source, std::uint32_t& dealt_count,
                                   card_writer writer) {
  const walk_plan plan = make_walk_plan(cards.size, draw_probability);
  walk_tables tables;
  return deal_set(cards, plan, tables, cards_per_set, source, dealt_count, writer);
}

}  // namespace cardset::testing
