#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "deck/deck.h"
#include "deck/find_separator.h"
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

}  // namespace
}  // namespace cardset
