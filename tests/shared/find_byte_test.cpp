#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/find_byte.h"

namespace cardset {
namespace {

// find_byte is memchr, whichever version this build takes: every length up
// to a few vectors, the byte at each place or nowhere, at each alignment,
// the first of two found, with bytes above 0x7F (signed chars) among the
// rest.
TEST(find_byte, equals_memchr) {
  std::string buffer(300, 'a');
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>(0x80 + i % 100);
  for (const char byte : {'\n', '\r', '\x1A', '\0', '\xFF'}) {
    for (std::size_t offset = 0; offset < 17; ++offset) {
      for (std::size_t count = 0; count + offset <= 200; ++count) {
        for (const std::size_t place :
             {std::size_t{0}, count / 2, count == 0 ? 0 : count - 1, count}) {
          std::string bytes = buffer;
          // A second one after it, which must not be the one found.
          if (place < count) bytes[offset + place] = byte;
          if (place + 5 < count) bytes[offset + place + 5] = byte;
          const char* start = bytes.data() + offset;
          const auto* expected =
              static_cast<const char*>(std::memchr(start, static_cast<unsigned char>(byte), count));
          ASSERT_EQ(find_byte(start, byte, count), expected)
              << "byte " << int(byte) << " offset " << offset << " count " << count << " place "
              << place;
        }
      }
    }
  }
}

}  // namespace
}  // namespace cardset
