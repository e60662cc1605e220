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

constexpr std::uint64_t all_dealt = ~std::uint64_t{0};

// The state `batches` whole batches of visits on.
std::uint32_t jump_batches(std::uint32_t batches, std::uint32_t state) {
  static_assert(batch == 64, "a batch is 2^6 steps");
  for (unsigned bit = 0; batches != 0; ++bit, batches >>= 1) {
    if ((batches & 1) != 0) state = apply_jump(power_of_two_jumps[bit + 6], state);
  }
  return state;
}

// The card `batches` whole batches of visits after cursor's: no division
// where the batches reach less than a deck further, as most runs of silent
// batches do.
std::uint32_t move_cursor(std::uint32_t cursor, std::uint64_t batches, std::uint32_t deck_size) {
  if (batches < deck_size / batch) {
    const auto moved = static_cast<std::uint32_t>(cursor + batches * batch);
    return moved >= deck_size ? moved - deck_size : moved;
  }
  return static_cast<std::uint32_t>((cursor + batches % deck_size * batch) % deck_size);
}

// Up to this many undealt cards in a batch, their values are found one by
// one: cheaper than the values of the whole batch. Where sets that follow
// one another have dealt most of the deck's front, most batches are such.
constexpr int few_undealt = 6;

// Whether at most few_undealt bits are set: clearing that many lowest bits
// leaves none. Cheaper than a bit count where the processor lacks one.
bool holds_few(std::uint64_t bits) {
  for (int i = 0; i < few_undealt; ++i) bits &= bits - 1;
  return bits == 0;
}

}  // namespace

std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, batch_kernels kernels,
                          std::int32_t wanted, walk_place& at, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  if (deck_size == 0 || wanted <= 0) return 0;  // callers ensure both; no path divides by zero
  std::int32_t drawn = 0;
  std::uint32_t cursor = at.next_card;  // the card of the batch's first visit
  std::uint32_t state = at.state;
  // Whether silent batches come in runs worth skipping together: where a
  // value passes with chance below 3/512, over 70 % of batches are silent,
  // and the skip's test of a batch costs about half the mask's. Above that,
  // a silent batch is passed like any other.
  const bool runs_of_silent = largest_passing < 192;
  for (;;) {
    std::uint64_t draws = 0;  // the batch's visits that draw
    if (cursor + batch <= deck_size) {
      // Every card of the batch is visited once, so the cards it draws are
      // its passing visits on undealt cards, found together.
      const std::uint64_t undealt = ~dealt_run(cards, cursor);
      if (undealt == 0) {
        // Batches whose cards are all dealt draw nothing, whatever their
        // values: counted in a tight loop, their steps taken in one jump.
        std::uint32_t passed = 0;
        do {
          ++passed;
          cursor += batch;
        } while (cursor + batch <= deck_size && dealt_run(cards, cursor) == all_dealt);
        state = jump_batches(passed, state);
        if (cursor == deck_size) {
          at = {state, 0};
          return drawn;
        }
        continue;
      }
      if (holds_few(undealt)) {
        for (std::uint64_t left = undealt; left != 0; left &= left - 1) {
          const auto j = static_cast<std::size_t>(std::countr_zero(left));
          if (random_value_of(apply_jump(batch_jumps[j + 1], state)) <= largest_passing) {
            draws |= std::uint64_t{1} << j;
          }
        }
      } else {
        const std::uint64_t passing = kernels.passing_visits(state, largest_passing);
        if (passing == 0 && runs_of_silent) {
          // This batch and those after it in which no value passes, skipped
          // together.
          state = apply_jump(batch_jumps[batch], state);
          const std::uint64_t skipped = 1 + kernels.skip_silent(state, largest_passing);
          cursor = move_cursor(cursor, skipped, deck_size);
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
        cursor = move_cursor(cursor, skipped, deck_size);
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
