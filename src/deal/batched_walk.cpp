#include "deal/batched_walk.h"

#include <array>
#include <bit>

namespace cardset {
namespace {

// The dealt flags of the batch of cards from first on, all in the deck: bit j
// for card first + j.
static_assert(batch == 64, "a batch of cards spans at most two words of dealt flags");
std::uint64_t dealt_run(const deck& cards, std::uint32_t first) {
  const std::size_t word = first >> 6;
  const unsigned shift = first & 63;
  std::uint64_t dealt = cards.dealt_bits[word] >> shift;
  if (shift != 0) dealt |= cards.dealt_bits[word + 1] << (64 - shift);
  return dealt;
}

// Up to this many undealt cards in a batch, their values are found one by
// one: cheaper than the values of the whole batch. Where sets that follow
// one another have dealt most of the deck's front, most batches are such.
constexpr int few_undealt = 6;

}  // namespace

std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, batch_kernels kernels,
                          std::int32_t wanted, walk_place& at, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  if (deck_size == 0 || wanted <= 0) return 0;  // callers ensure both; no path divides by zero
  std::int32_t drawn = 0;
  std::uint32_t cursor = at.next_card;  // the card of the batch's first visit
  std::uint32_t state = at.state;
  for (;;) {
    std::uint64_t draws = 0;  // the batch's visits that draw
    if (cursor + batch <= deck_size) {
      // Every card of the batch is visited once, so the cards it draws are
      // its passing visits on undealt cards, found together.
      const std::uint64_t undealt = ~dealt_run(cards, cursor);
      if (std::popcount(undealt) <= few_undealt) {
        for (std::uint64_t left = undealt; left != 0; left &= left - 1) {
          const auto j = static_cast<std::size_t>(std::countr_zero(left));
          if (random_value_of(apply_jump(batch_jumps[j + 1], state)) <= largest_passing) {
            draws |= std::uint64_t{1} << j;
          }
        }
      } else {
        const std::uint64_t passing = kernels.passing_visits(state, largest_passing);
        if (passing == 0) {
          // A run of batches in which no value passes, skipped together.
          const std::uint64_t skipped = kernels.skip_silent(state, largest_passing);
          cursor = static_cast<std::uint32_t>((cursor + skipped % deck_size * batch) % deck_size);
          continue;
        }
        draws = passing & undealt;
      }
      for (; draws != 0; draws &= draws - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(draws));
        draw_card(cards, static_cast<std::int32_t>(cursor + j), dealt_count, writer);
        if (++drawn == wanted) {
          source.state = apply_jump(batch_jumps[j + 1], state);
          return drawn;
        }
      }
    } else {
      // A batch that wraps past the deck's end, where a small deck visits a
      // card more than once: visit by visit, once silent batches are skipped.
      const std::uint64_t skipped = kernels.skip_silent(state, largest_passing);
      if (skipped != 0) {
        cursor = static_cast<std::uint32_t>((cursor + skipped % deck_size * batch) % deck_size);
        continue;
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
        if (++drawn == wanted) {
          source.state = apply_jump(batch_jumps[j + 1], state);
          return drawn;
        }
      }
    }
    state = apply_jump(batch_jumps[batch], state);
    // No division on the common path: it would cost more than the batch.
    cursor += batch;
    if (cursor >= deck_size) {
      cursor = deck_size >= batch ? cursor - deck_size : cursor % deck_size;
      at = {state, cursor};
      return drawn;
    }
  }
}

}  // namespace cardset
