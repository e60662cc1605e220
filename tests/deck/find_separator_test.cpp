#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "deck/deck.h"
#include "deck/find_separator.h"
#include "deck/load_deck.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

// Bytes with a separator every so often: dense, sparse, as for 2047-byte
// lines, none, and nothing else; the other bytes include the separator's
// neighbours and bytes with the top bit set.
std::string bytes_with_separators(std::size_t size, std::uint32_t every, std::uint32_t seed) {
  std::string bytes(size, 'x');
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    if (every != 0 && r % every == 0) {
      bytes[i] = card_separator;
    } else {
      const char others[] = {'\t', '\x0b', '\r', 'a', '\x8a', '\xff', '\0'};
      bytes[i] = others[r % sizeof others];
    }
  }
  return bytes;
}

TEST(find_separator, every_version_equals_the_plain_loop) {
  for (const std::uint32_t every : {0u, 1u, 2u, 9u, 64u, 2048u}) {
    const std::string bytes = bytes_with_separators(5000, every, every + 1);
    for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{63}}) {
      for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64},
                                std::size_t{65}, std::size_t{200}, std::size_t{4096}}) {
        std::size_t separators = 0;
        for (std::size_t i = from; i < from + count; ++i)
          if (bytes[i] == card_separator) ++separators;
        for (std::size_t nth = 0; nth <= separators + 1; ++nth) {
          std::size_t plain_nth = nth;
          const std::size_t plain = find_separator_plain(bytes.data() + from, count, plain_nth);
          for (const kernel_set k : testing::available_kernels()) {
            const char* const name = kernel_name(k);
            std::size_t left = nth;
            EXPECT_EQ(find_separator(k, bytes.data() + from, count, left), plain)
                << name << " every " << every << " from " << from << " count " << count << " nth "
                << nth;
            EXPECT_EQ(left, plain_nth) << name;
          }
        }
      }
    }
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
