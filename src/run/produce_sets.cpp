#include "run/produce_sets.h"

#include <algorithm>
#include <span>

#include "deal/deal_set.h"
#include "run/set_output.h"

namespace cardset {
namespace {

// The texts a block copies out at most, and so about the draws it holds: as
// many as can, so that the draws of many sets, found together, lie close in
// the deck, within 12 bytes a draw (its index, its place in deck order and
// where its text is) and 8 MiB of copies.
constexpr std::size_t block_copies = std::size_t{8} << 20;
constexpr std::size_t most_block_draws = std::size_t{1} << 19;
constexpr std::size_t least_block_draws = std::size_t{1} << 12;
constexpr std::size_t block_sets = std::size_t{1} << 12;

struct set_stage {
  platform& system;
  const deck& cards;
  set_block& block;
  kernel_set kernels;
  const run_observer& observer;
  set_file out;
  report_output report;
  bool stopped = false;  // a set file failed to open: nothing more is written
  std::size_t draw_count = 0;
  std::size_t ended_sets = 0;
  std::int32_t first_set = 1;         // the number of the block's first set
  bool first_set_open = false;        // its file was opened for an earlier block
  std::size_t first_set_written = 0;  // its cards written for earlier blocks
};

// Opens the file of the block's first set unless it is open already; false
// once the run must stop: the open failed, or an earlier write or close did.
bool open_first_set(set_stage& stage) {
  if (stage.first_set_open) return true;
  open_set_file(stage.system, stage.out, set_file_name(stage.first_set));
  if (stage.out.failed) {
    stage.stopped = true;
    return false;
  }
  stage.first_set_open = true;
  return true;
}

void write_cards(set_stage& stage, std::size_t from, std::size_t to) {
  const set_block& block = stage.block;
  for (std::size_t i = from; i < to; ++i) {
    write_card_line(stage.system, stage.out,
                    placed_text(stage.cards, block.lookup, i, stage.kernels));
  }
}

// Finds the block's texts and writes them: each set ended in the block, its
// file then closed and its report printed, and the cards so far of the set
// being dealt.
void write_texts(set_stage& stage) {
  if (stage.stopped) return;
  set_block& block = stage.block;
  if (stage.observer.cards_drawn != nullptr) {
    stage.observer.cards_drawn(stage.observer.context, stage.first_set,
                               {block.draws.data(), stage.draw_count},
                               {block.set_ends.data(), stage.ended_sets});
  }
  find_card_texts(stage.cards, {block.draws.data(), stage.draw_count}, block.lookup, stage.kernels);
  std::size_t from = 0;
  for (std::size_t s = 0; s < stage.ended_sets; ++s) {
    if (!open_first_set(stage)) return;
    const std::size_t to = block.set_ends[s];
    write_cards(stage, from, to);
    close_set_file(stage.system, stage.out);
    write_set_report(stage.system, stage.report, stage.first_set,
                     static_cast<std::int32_t>(stage.first_set_written + (to - from)));
    from = to;
    ++stage.first_set;
    stage.first_set_open = false;
    stage.first_set_written = 0;
  }
  if (from < stage.draw_count) {
    if (!open_first_set(stage)) return;
    write_cards(stage, from, stage.draw_count);
    stage.first_set_written += stage.draw_count - from;
  }
}

// Writes the block and empties it, whether or not the run has stopped.
void write_block(set_stage& stage) {
  write_texts(stage);
  stage.draw_count = 0;
  stage.ended_sets = 0;
}

void take_card(void* raw, std::int32_t card) {
  auto& stage = *static_cast<set_stage*>(raw);
  if (stage.draw_count == stage.block.most_draws) write_block(stage);
  stage.block.draws[stage.draw_count++] = static_cast<std::uint32_t>(card);
}

// The bytes of a mean text with its separator, at least 1.
std::uint64_t mean_text(const deck& cards) {
  return cards.size == 0 ? 1 : cards.text_end / static_cast<std::uint64_t>(cards.size) + 1;
}

}  // namespace

bool make_set_block_of(set_block& block, const deck& cards, std::size_t most_draws,
                       std::size_t most_sets) {
  block.most_draws = most_draws < 1 ? 1 : most_draws;
  block.most_sets = most_sets < 1 ? 1 : most_sets;
  // Room for the copies of texts twice the deck's mean; any beyond are read
  // from the deck.
  const std::uint64_t copies = 2 * mean_text(cards) * block.most_draws;
  return block.draws.reserve_more(block.most_draws) &&
         block.set_ends.reserve_more(block.most_sets) &&
         prepare_text_lookup(
             block.lookup, cards.size, block.most_draws,
             static_cast<std::size_t>(std::min<std::uint64_t>(copies, block_copies)));
}

bool make_set_block(set_block& block, const deck& cards, std::int32_t cards_per_set,
                    std::int32_t set_count) {
  // As many draws as the copies hold by the deck's mean text, within bounds,
  // and no more than the run draws.
  const std::uint64_t by_texts = std::clamp<std::uint64_t>(block_copies / mean_text(cards),
                                                           least_block_draws, most_block_draws);
  const std::uint64_t sets = set_count <= 0 ? 0 : static_cast<std::uint64_t>(set_count);
  const std::uint64_t run_draws =
      cards_per_set <= 0 ? 0 : sets * static_cast<std::uint64_t>(cards_per_set);
  return make_set_block_of(block, cards, static_cast<std::size_t>(std::min(by_texts, run_draws)),
                           static_cast<std::size_t>(std::min<std::uint64_t>(sets, block_sets)));
}

bool produce_sets(platform& system, deck& cards, const walk_plan& plan, walk_tables& tables,
                  set_block& block, std::int32_t cards_per_set, std::int32_t set_count,
                  random_source& source, const run_observer& observer) {
  set_stage stage{system, cards, block, plan.kernels, observer, {}, {}};
  std::uint32_t dealt_count = 0;
  const card_writer writer{&stage, take_card};
  // Counted in 64 bits, so the largest set_count cannot wrap the loop.
  for (std::int64_t number = 1; number <= set_count && !stage.stopped; ++number) {
    // A set's count is its cards in the block; the walk's own is the same.
    (void)deal_set(cards, plan, tables, cards_per_set, source, dealt_count, writer);
    apply_recycle_rule(cards, dealt_count, cards.size);
    if (stage.ended_sets == block.most_sets) write_block(stage);
    block.set_ends[stage.ended_sets++] = static_cast<std::uint32_t>(stage.draw_count);
  }
  write_block(stage);
  // A failure in the last set is a failure too, though no later open finds it.
  const bool succeeded = !stage.stopped && !stage.out.failed;
  discard_set_file(system, stage.out);
  return succeeded;
}

}  // namespace cardset
