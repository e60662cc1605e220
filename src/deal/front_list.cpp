#include "deal/front_list.h"

#include <bit>

namespace cardset {
namespace {

// At most this many cards listed: 12 MiB beside the deck.
constexpr std::size_t most_listed = std::size_t{1} << 20;

// The most undealt cards a batch may hold to be listed: beyond it the
// batched walk costs less, the more so the more often a value passes, since
// the list is looked at again after each passing visit.
int front_batch_most(std::uint32_t largest_passing) {
  // About 0.6 passing visits a batch, and never more than 48 cards.
  const std::uint32_t most = 19660 / (largest_passing + 1);
  return most < 48 ? static_cast<int>(most) : 48;
}

random_jump then(random_jump first, random_jump second) {
  return {second.multiplier * first.multiplier,
          second.multiplier * first.increment + second.increment};
}

void forget(front_list& list) {
  list.end = 0;
  list.end_jump = {};
  list.card.shrink_to(0);
  list.multiplier.shrink_to(0);
  list.increment.shrink_to(0);
  list.drawn = 0;
}

// Drops the listed cards that are dealt, once they are a quarter of the list.
void drop_dealt(front_list& list, const deck& cards) {
  if (list.drawn * 4 <= list.card.size()) return;
  // Every entry is written where it would go, and kept by moving on past
  // it: whether a card is dealt cannot be foretold.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.card.size(); ++i) {
    const std::uint32_t card = list.card[i];
    list.card.data()[kept] = card;
    list.multiplier.data()[kept] = list.multiplier[i];
    list.increment.data()[kept] = list.increment[i];
    kept += is_dealt(cards, static_cast<std::int32_t>(card)) ? 0u : 1u;
  }
  list.card.shrink_to(kept);
  list.multiplier.shrink_to(kept);
  list.increment.shrink_to(kept);
  list.drawn = 0;
}

// Lists the batches after the end while each holds few undealt cards.
void extend(front_list& list, const deck& cards, std::uint32_t largest_passing) {
  const auto deck_size = static_cast<std::uint32_t>(cards.size);
  constexpr auto span = static_cast<std::uint32_t>(batch);
  const int most = front_batch_most(largest_passing);
  while (list.end + span <= deck_size) {
    const std::uint64_t undealt = ~cards.dealt_bits[list.end / span];
    const int count = std::popcount(undealt);
    if (count > most || list.card.size() + static_cast<std::size_t>(count) > most_listed) {
      return;
    }
    const auto room = static_cast<std::size_t>(count);
    if (!list.card.reserve_more(room) || !list.multiplier.reserve_more(room) ||
        !list.increment.reserve_more(room)) {
      return;  // out of memory: the batched walk needs no list
    }
    for (std::uint64_t left = undealt; left != 0; left &= left - 1) {
      const auto j = static_cast<std::size_t>(std::countr_zero(left));
      const random_jump to_visit = then(list.end_jump, batch_jumps[j + 1]);
      list.card.push_back_reserved(list.end + static_cast<std::uint32_t>(j));
      list.multiplier.push_back_reserved(to_visit.multiplier);
      list.increment.push_back_reserved(to_visit.increment);
    }
    list.end_jump = then(list.end_jump, batch_jumps[batch]);
    list.end += span;
  }
}

}  // namespace

std::int32_t front_walk(deck& cards, front_list& list, std::uint32_t largest_passing,
                        batch_kernels kernels, std::int32_t wanted, walk_place& at,
                        random_source& source, std::uint32_t& dealt_count, card_writer writer) {
  if (list.of != &cards || list.dealt_after != dealt_count) forget(list);
  drop_dealt(list, cards);
  extend(list, cards, largest_passing);
  const std::uint32_t start = source.state;
  std::int32_t drawn = 0;
  const std::size_t count = list.card.size();
  const std::uint32_t* const multiplier = list.multiplier.data();
  const std::uint32_t* const increment = list.increment.data();
  const auto next_passing = [&](std::size_t from) {
    return kernels.first_passing(multiplier, increment, from, count, start, largest_passing);
  };
  for (std::size_t i = next_passing(0); i < count; i = next_passing(i + 1)) {
    const auto card = static_cast<std::int32_t>(list.card[i]);
    if (is_dealt(cards, card)) continue;
    draw_card(cards, card, dealt_count, writer);
    ++list.drawn;
    if (++drawn == wanted) {
      source.state = apply_jump({list.multiplier[i], list.increment[i]}, start);
      return drawn;
    }
  }
  const std::uint32_t after = apply_jump(list.end_jump, start);
  at = list.end == static_cast<std::uint32_t>(cards.size) ? walk_place{after, 0}
                                                          : walk_place{after, list.end};
  return drawn;
}

}  // namespace cardset
