#pragma once

// The rule of the dealing walk, stated once: the draw test, the draw action,
// the recycle rule and whether a set can end. The walk itself, one set at a
// time: from the deck's first card, wrapping at its end, take a value on
// every visit before looking at the card, and draw every undealt card whose
// value passes, until cards_per_set are drawn; a set that could never be
// completed (set_can_end false) draws nothing and takes no value. Every walk
// here (deal_set.h) does that, faster; the tests hold it one step at a time
// (tests/support/one_step_walk.h) to check them against.

#include <bit>
#include <cstdint>

#include "deal/random_source.h"
#include "deal/reachable_cards.h"
#include "deck/deck.h"
#include "shared/processor.h"

namespace cardset {

// The double nearest to 1/32767, bit pattern 0x3F00002000400080.
inline constexpr double draw_scale = 3.0518509475997192e-05;
static_assert(std::bit_cast<std::uint64_t>(draw_scale) == 0x3F00002000400080u);

// Takes each drawn card, by its index in the deck, at the moment it is drawn.
// The walk looks up no text: whoever writes the cards finds their texts, all
// the better in deck order.
struct card_writer {
  void* context = nullptr;
  void (*write)(void* context, std::int32_t card) = nullptr;
};

// The draw test: r * draw_scale compared with draw_probability; a NaN passes
// everything.
inline bool value_passes(std::uint32_t r, double draw_probability) {
  return !(static_cast<double>(r) * draw_scale > draw_probability);
}

// The largest generator value that passes the draw test, or -1 when none
// does. The passing values are always 0 up to this one, so the faster walks
// compare with it instead of multiplying.
std::int32_t largest_passing_value(double draw_probability);

// What the draw probability decides for a whole run: the values that pass,
// and which cards a set's walk can reach.
struct draw_rule {
  std::int32_t largest_passing = -1;
  reach_table reach;
};

draw_rule make_draw_rule(std::int32_t deck_size, double draw_probability);

// The draw action: the card to the writer, then the card is dealt and
// counted. The caller counts it in drawn_in_set.
inline void draw_card(deck& cards, std::int32_t index, std::uint32_t& dealt_count,
                      card_writer writer) {
  writer.write(writer.context, index);
  mark_dealt(cards, index);
  ++dealt_count;
}

// Whether a walk from this generator state would end: some value passes, and
// the undealt cards it can reach number at least cards_per_set.
bool set_can_end(const deck& cards, const draw_rule& rule, std::int32_t cards_per_set,
                 std::uint32_t dealt_count, std::uint32_t start_state);

// The deck size times 0.75 in double precision, truncated toward zero.
std::int32_t recycle_limit(std::int32_t deck_size);

// Puts every card back once more than recycle_limit cards have been dealt.
void apply_recycle_rule(deck& cards, std::uint32_t& dealt_count, std::int32_t deck_size);

}  // namespace cardset
