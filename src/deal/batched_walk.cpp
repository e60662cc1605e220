#include "deal/batched_walk.h"

#include <array>

#include "deal/batch_test.h"

namespace cardset {

std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, kernel_set kernels,
                          std::int32_t cards_per_set, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  if (deck_size == 0) return 0;  // callers ensure cards; kept so no path divides by zero
  std::int32_t drawn = 0;
  std::uint32_t cursor = 0;  // the card of the batch's first visit
  std::uint32_t state = source.state;
  const batch_skipper skip_silent = skipper_for(kernels);
  for (;;) {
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
      draw_card(cards, index, dealt_count, writer, kernels);
      if (++drawn == cards_per_set) {
        source.state = apply_jump(batch_jumps[j + 1], state);
        return drawn;
      }
    }
    state = apply_jump(batch_jumps[batch], state);
    // No division on the common path: it would cost more than the batch.
    cursor += batch;
    if (cursor >= deck_size) cursor = deck_size >= batch ? cursor - deck_size : cursor % deck_size;
  }
}

}  // namespace cardset
