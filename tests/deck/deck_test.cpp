#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deck/deck.h"
#include "deck/load_deck.h"
#include "support/memory_platform.h"
#include "support/numbered_cards.h"
#include "support/plain_split.h"

namespace cardset {
namespace {

std::vector<std::string> plain_split(const std::string& file) {
  return testing::plain_split(file).cards;
}

// Several MiB of lines of every length up to the limit, with blank lines and
// zero bytes among them, so texts cross the storage's segment ends.
std::string long_deck() {
  std::string file;
  std::uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (file.size() < (std::size_t{5} << 20)) {
    const std::uint32_t kind = next() % 20;
    if (kind == 0) {
      file += " \t\n";
    } else if (kind == 1) {
      file += std::string("ab\0cd", 5) + "\n";
    } else {
      const std::size_t length = 1 + next() % (kind < 6 ? max_line_bytes : 40);
      file += std::string(length, static_cast<char>('a' + next() % 26));
      file += '\n';
    }
  }
  return file;
}

TEST(deck_storage, keeps_every_text_whole_across_segments) {
  const std::string file = long_deck();
  const std::vector<std::string> expected = plain_split(file);
  memory_platform files;
  files.set_file("deck.txt", file);
  for (std::size_t block :
       {std::size_t{4093}, text_reader::default_block_size, std::size_t{3} << 20}) {
    const deck_load loaded = load_deck(files, "deck.txt", best_kernels(), block);
    ASSERT_EQ(loaded.status, deck_status::loaded);
    ASSERT_EQ(loaded.cards.size, static_cast<std::int32_t>(expected.size()));
    for (std::int32_t i = 0; i < loaded.cards.size; ++i) {
      ASSERT_EQ(card_text(loaded.cards, i), expected[static_cast<std::size_t>(i)])
          << "card " << i << " block " << block;
    }
  }
}

TEST(deck_storage, appends_texts_that_fill_a_segment_to_its_last_byte) {
  // 2047 bytes and a separator: 512 texts fill the first segment exactly.
  deck cards;
  std::vector<std::string> texts;
  for (int i = 0; i < 1500; ++i) {
    texts.emplace_back(i >= 512 && i % 3 == 2 ? std::size_t{5} : max_line_bytes,
                       static_cast<char>('A' + i % 26));
    ASSERT_TRUE(append_card(cards, texts.back()));
  }
  ASSERT_TRUE(finish_loading(cards));
  for (std::int32_t i = 0; i < cards.size; ++i) {
    ASSERT_EQ(card_text(cards, i), texts[static_cast<std::size_t>(i)]) << i;
  }
}

// Texts of the given lengths, appended one by one, read back by card_text.
void check_deck_of_lengths(const std::vector<std::size_t>& lengths) {
  deck cards;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    texts.emplace_back(lengths[i], static_cast<char>('A' + i % 26));
    ASSERT_TRUE(append_card(cards, texts.back()));
  }
  ASSERT_TRUE(finish_loading(cards));
  for (const kernel_set k : testing::available_kernels()) {
    for (std::int32_t i = 0; i < cards.size; ++i) {
      ASSERT_EQ(card_text(cards, i, k), texts[static_cast<std::size_t>(i)])
          << "card " << i << " " << kernel_name(k);
    }
  }
}

TEST(card_text, counts_separators_across_group_and_segment_ends) {
  // The first text segment holds 1 MiB: these shapes end it inside a group,
  // with a skipped tail or filled to the last byte, and cross two more.
  const std::size_t longest = max_line_bytes;
  std::vector<std::size_t> skipped_tail(10, 5);  // 521 texts, then 2042 bytes skipped
  skipped_tail.resize(1600, longest);
  std::vector<std::size_t> filled(2, 1023);  // 513 texts fill 1 MiB exactly
  filled.resize(1600, longest);
  std::vector<std::size_t> mixed;
  std::uint32_t state = 3;
  while (mixed.size() < 6000) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    mixed.push_back(r % 4 == 0 ? 0 : r % 4 == 1 ? longest : r % 300);
  }
  for (const auto* lengths : {&skipped_tail, &filled, &mixed}) {
    SCOPED_TRACE(lengths == &mixed ? "mixed" : lengths == &filled ? "filled" : "skipped tail");
    check_deck_of_lengths(*lengths);
  }
}

TEST(card_text, refuses_a_text_that_holds_the_separator) {
  deck cards;
  EXPECT_FALSE(append_card(cards, "a\nb"));
  ASSERT_TRUE(append_card(cards, "ab"));
  ASSERT_TRUE(finish_loading(cards));
  EXPECT_EQ(cards.size, 1);
  EXPECT_EQ(card_text(cards, 0), "ab");
}

}  // namespace
}  // namespace cardset
