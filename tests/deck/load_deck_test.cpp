#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/load_deck.h"
#include "support/allocation_faults.h"
#include "support/memory_platform.h"
#include "support/numbered_cards.h"
#include "support/plain_split.h"
#include "support/recording_platform.h"

namespace cardset {
namespace {

using std::string_literals::operator""s;

std::vector<std::string> texts_of(const deck& cards) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < cards.size; ++i) out.emplace_back(card_text(cards, i));
  return out;
}

deck_load load(const std::string& bytes, std::size_t block_size = text_reader::default_block_size,
               std::size_t read_limit = 0, kernel_set kernels = best_kernels()) {
  memory_platform files;
  files.set_file("deck.txt", bytes);
  files.set_read_limit(read_limit);
  deck_load loaded = load_deck(files, "deck.txt", kernels, block_size);
  EXPECT_EQ(files.open_file_count(), 0u);
  return loaded;
}

struct deck_case {
  std::string file;
  std::vector<std::string> cards;
};

const std::string line2047(2047, 'x');

const deck_case deck_cases[] = {
    {"", {}},
    {"\n\n \n\t\n", {}},
    {"only line without terminator", {}},
    {"41\n42", {"41"}},
    {"A\r\nB\r\n", {"A", "B"}},
    {"A\rB\n", {"A\rB"}},
    {"A\r\r\n", {"A\r"}},
    {"A\n\x1A"
     "B\n",
     {"A"}},
    {"A\x1A\n", {}},
    {" \t\v\f\r\n\r\r\n", {}},
    {" x \n", {" x "}},
    {"\x81\x40\n\t\x81\x40 \x81\x40\n", {}},
    {"\x81\x41\n\x82\x40\na\x81\x40\n \x81\n\x81\x81\x40\n",
     {"\x81\x41", "\x82\x40", "a\x81\x40", " \x81", "\x81\x81\x40"}},
    {"\x80\n\xA0\n", {"\x80", "\xA0"}},
    {"ab\0cd\n"s, {"ab"}},
    {"\0ab\n"s, {}},
    {" \0a\n"s, {}},
    {"same\nsame\n", {"same", "same"}},
    {"\xEF\xBB\xBF\n\xEF\xBB\xBF \nw\n", {"\xEF\xBB\xBF", "\xEF\xBB\xBF ", "w"}},
    {line2047 + "\n", {line2047}},
    {line2047 + "\r\n", {line2047}},  // the CR of CR LF does not count
    {"a\n" + line2047, {"a"}},        // an unterminated tail short of the limit is ignored
};

// Every case with every kernel set (so each copy of the split runs), on
// every block size, and against the plain one-pass split.
TEST(load_deck, splits_lines_by_the_text_rules_on_any_block_boundary) {
  for (const auto& c : deck_cases) {
    SCOPED_TRACE(::testing::PrintToString(c.file.substr(0, 40)));
    EXPECT_EQ(testing::plain_split(c.file).cards, c.cards);
    for (const kernel_set k : testing::available_kernels()) {
      for (std::size_t block :
           {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{2047},
            std::size_t{2048}, text_reader::default_block_size}) {
        const deck_load loaded = load(c.file, block, 0, k);
        ASSERT_EQ(loaded.status, deck_status::loaded) << "block " << block << kernel_name(k);
        EXPECT_EQ(texts_of(loaded.cards), c.cards) << "block " << block << kernel_name(k);
      }
      const deck_load trickled = load(c.file, text_reader::default_block_size, 1, k);
      EXPECT_EQ(texts_of(trickled.cards), c.cards) << kernel_name(k);
    }
  }
}

TEST(load_deck, refuses_a_line_longer_than_the_limit) {
  for (const std::string& file :
       {std::string(2048, 'x') + "\n", std::string(2047, 'x') + "\r\r\n",
        "a\n" + std::string(2048, '\0') + "\n", std::string(5000, 'x') + "\nb\n",
        // Too long before any terminator shows, so the reader stops there.
        std::string(2048, 'y'), "a\n" + std::string(3000, 'y'),
        "a\n" + std::string(2047, 'y') + "\r\x1A"}) {
    EXPECT_EQ(testing::plain_split(file).status, deck_status::line_too_long);
    for (const kernel_set k : testing::available_kernels()) {
      for (std::size_t block :
           {std::size_t{1}, std::size_t{5}, std::size_t{2048}, text_reader::default_block_size}) {
        const deck_load loaded = load(file, block, 0, k);
        EXPECT_EQ(loaded.status, deck_status::line_too_long) << "block " << block << kernel_name(k);
        EXPECT_EQ(loaded.cards.size, 0);
      }
    }
  }
}

TEST(load_deck, fails_to_open_a_missing_file_a_directory_or_an_empty_name) {
  memory_platform files;
  files.make_directory("folder");
  EXPECT_EQ(load_deck(files, "missing.txt").status, deck_status::open_failed);
  EXPECT_EQ(load_deck(files, "folder").status, deck_status::open_failed);
  EXPECT_EQ(load_deck(files, "").status, deck_status::open_failed);
}

TEST(load_deck, fails_on_a_read_error_and_closes_the_file) {
  memory_platform files;
  files.set_file("deck.txt", "a\nb\nc\n");
  files.set_read_limit(2);
  for (std::size_t failing_read = 1; failing_read <= 4; ++failing_read) {
    recording_platform recorded(files);
    recorded.fail_call(failing_read);  // call 0 is the open
    const deck_load loaded = load_deck(recorded, "deck.txt");
    EXPECT_EQ(loaded.status, deck_status::read_failed);
    EXPECT_EQ(loaded.cards.size, 0);
    EXPECT_EQ(recorded.calls().back().kind, call_kind::close);
    EXPECT_EQ(files.open_file_count(), 0u);
  }
}

TEST(load_deck, reports_running_out_of_memory) {
  const testing::allocation_faults failing(testing::allocation_faults::always);
  const deck_load loaded = load("a\nb\n");
  EXPECT_EQ(loaded.status, deck_status::out_of_memory);
}

TEST(load_deck, keeps_texts_apart_across_storage_groups) {
  std::string file;
  const int count = (1 << deck_group_shift) * 2 + 5;
  for (int i = 0; i < count; ++i) file += std::to_string(i) + "\n";
  const deck_load loaded = load(file);
  ASSERT_EQ(loaded.cards.size, count);
  const int group = 1 << deck_group_shift;
  for (int i : {0, group - 1, group, group + 1, 2 * group - 1, 2 * group, count - 1}) {
    EXPECT_EQ(card_text(loaded.cards, i), std::to_string(i));
    EXPECT_FALSE(is_dealt(loaded.cards, i));
  }
}

}  // namespace
}  // namespace cardset
