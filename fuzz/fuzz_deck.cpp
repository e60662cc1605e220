// Feeds any bytes as a deck file to load_deck, through reads and blocks of
// odd and tiny sizes and with every kernel set, and compares the cards with
// the plain one-pass split of the whole content (support/plain_split.h).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "deck/load_deck.h"
#include "platform/text_reader.h"
#include "support/memory_platform.h"
#include "support/plain_split.h"

namespace {

using cardset::deck_status;
using cardset::kernel_set;
using simple_split = cardset::testing::plain_deck;

[[noreturn]] void difference(const char* what, std::size_t block, std::size_t read_limit,
                             std::size_t size) {
  std::fprintf(stderr, "difference in %s: block %zu, reads of %zu, deck of %zu bytes\n", what,
               block, read_limit, size);
  std::abort();
}

void check(const simple_split& simple, const std::string& content, std::size_t block,
           std::size_t read_limit, bool through_reader, kernel_set kernels) {
  cardset::memory_platform files;
  files.set_file("deck.txt", content);
  files.set_read_limit(read_limit);
  cardset::deck_load got;
  if (through_reader) {
    const auto file = files.open_for_reading("deck.txt");
    if (!file) difference("opening", block, read_limit, content.size());
    {
      cardset::text_reader reader(files, *file, block);
      got.status = cardset::read_deck_lines(reader, got.cards, kernels);
    }
    if (!files.close(*file)) difference("closing", block, read_limit, content.size());
  } else {
    got = cardset::load_deck(files, "deck.txt", kernels, block);
  }
  if (files.open_file_count() != 0)
    difference("files left open", block, read_limit, content.size());
  if (got.status != simple.status) difference("status", block, read_limit, content.size());
  if (got.status != deck_status::loaded) return;
  if (got.cards.size != static_cast<std::int32_t>(simple.cards.size())) {
    difference("deck size", block, read_limit, content.size());
  }
  for (std::int32_t i = 0; i < got.cards.size; ++i) {
    if (cardset::card_text(got.cards, i, kernels) != simple.cards[static_cast<std::size_t>(i)]) {
      difference("card text", block, read_limit, content.size());
    }
    if (cardset::is_dealt(got.cards, i))
      difference("dealt flag", block, read_limit, content.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const simple_split simple = cardset::testing::plain_split(content);
  // Three readings per input: every loaded deck costs a fresh 1 MiB text
  // segment, which the sanitizers make slow to map. Blocks and reads of
  // sizes that vary with the input cover the odd boundaries between them;
  // the machine's fastest kernels, the plain ones, and one picked by size.
  const kernel_set kernels[] = {kernel_set::plain, kernel_set::sse2, kernel_set::avx2};
  kernel_set picked = kernels[size % 3];
  if (!cardset::kernels_available(picked)) picked = kernel_set::plain;
  check(simple, content, 4096, 0, false, cardset::best_kernels());
  check(simple, content, 1, 0, true, kernel_set::plain);
  check(simple, content, 2 + size % 2039, size % 11, size % 2 == 0, picked);
  return 0;
}
