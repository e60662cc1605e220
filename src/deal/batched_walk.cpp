#include "deal/batched_walk.h"

#include <array>

#include "deal/batch_draws.h"
#include "deal/undealt_walk.h"
#include "deal/walk_plan.h"

namespace cardset {
namespace {

// Whether the batch of cards from first on, all in the deck, are all dealt.
static_assert(batch == 64, "a batch of cards spans at most two words of dealt flags");
bool every_card_dealt(const deck& cards, std::uint32_t first) {
  const std::size_t word = first >> 6;
  const unsigned shift = first & 63;
  std::uint64_t dealt = cards.dealt_bits[word] >> shift;
  if (shift != 0) dealt |= cards.dealt_bits[word + 1] << (64 - shift);
  return dealt == ~std::uint64_t{0};
}

}  // namespace

std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, kernel_set kernels,
                          bool may_hand_over, std::int32_t cards_per_set, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  if (deck_size == 0) return 0;  // callers ensure cards; kept so no path divides by zero
  std::int32_t drawn = 0;
  std::uint32_t cursor = 0;  // the card of the batch's first visit
  std::uint32_t state = source.state;
  const batch_skipper skip_silent = skipper_for(kernels);
  // Asked at the start and once a round: whether the rest of the set costs
  // less visiting only the undealt cards.
  const auto hand_over = [&]() -> bool {
    if (!may_hand_over ||
        !undealt_walk_pays(cards.size, largest_passing, dealt_count, cards_per_set - drawn)) {
      return false;
    }
    const std::int32_t rest = undealt_walk(cards, largest_passing, cards_per_set - drawn, state,
                                           cursor, source, dealt_count, writer);
    if (rest < 0) return false;  // out of memory: go on visiting every card
    drawn += rest;
    return true;
  };
  if (hand_over()) return drawn;
  for (;;) {
    // A batch of dealt cards draws nothing, whatever its values: sets that
    // follow one another deal the deck's first cards first.
    while (cursor + batch <= deck_size && every_card_dealt(cards, cursor)) {
      state = apply_jump(batch_jumps[batch], state);
      cursor += batch;
      if (cursor == deck_size) {
        cursor = 0;
        if (hand_over()) return drawn;
      }
    }
    const std::uint64_t skipped = skip_silent(state, largest_passing);
    if (skipped != 0) {
      cursor = static_cast<std::uint32_t>((cursor + skipped % deck_size * batch) % deck_size);
    }
    std::array<std::uint16_t, batch> values;
    batch_values(state, values);
    for (std::size_t j = 0; j < batch; ++j) {
      if (values[j] > largest_passing) continue;
      std::uint32_t card = cursor + static_cast<std::uint32_t>(j);
      if (card >= deck_size) card %= deck_size;
      const auto index = static_cast<std::int32_t>(card);
      if (is_dealt(cards, index)) continue;
      draw_card(cards, index, dealt_count, writer);
      if (++drawn == cards_per_set) {
        source.state = apply_jump(batch_jumps[j + 1], state);
        return drawn;
      }
    }
    state = apply_jump(batch_jumps[batch], state);
    // No division on the common path: it would cost more than the batch.
    cursor += batch;
    if (cursor >= deck_size) {
      cursor = deck_size >= batch ? cursor - deck_size : cursor % deck_size;
      if (hand_over()) return drawn;
    }
  }
}

}  // namespace cardset
