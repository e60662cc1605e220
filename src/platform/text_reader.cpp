#include "platform/text_reader.h"

#include <cstring>
#include <new>

#include "shared/find_byte.h"

namespace cardset {

text_reader::text_reader(platform& system, file_handle file, std::size_t block_size)
    : system_(system), file_(file), block_size_(block_size == 0 ? 1 : block_size) {}

std::span<const char> text_reader::next_chunk() {
  if (!block_ && !ended_ && !failed_) {
    // One spare byte for a held-back CR, put in front of the next block.
    block_.reset(new (std::nothrow) char[block_size_ + 1]);
    if (!block_) failed_ = true;
  }
  if (!block_) return {};
  return {block_.get(), read_into({block_.get(), block_size_ + 1})};
}

std::size_t text_reader::read_into(std::span<char> room) {
  while (!ended_ && !failed_) {
    char* const start = room.data();
    std::size_t length = 0;
    if (held_cr_) start[length++] = '\r';
    const std::size_t wanted =
        room.size() - length < block_size_ ? room.size() - length : block_size_;
    const io_result got = system_.read(file_, std::span<char>(start + length, wanted));
    if (!got.ok) {
      failed_ = true;
      break;
    }
    if (got.count == 0) {
      // The end of the file: a CR held back has no partner and stays a byte.
      ended_ = true;
      held_cr_ = false;
      if (length != 0) return length;
      break;
    }
    length += got.count;
    held_cr_ = false;

    if (const char* eof = find_byte(start, 0x1A, length)) {
      length = static_cast<std::size_t>(eof - start);
      ended_ = true;
    } else if (start[length - 1] == '\r') {
      held_cr_ = true;
      --length;
    }

    // Turn each CR LF into LF, in place, moving the runs between CRs whole.
    char* cr = find_byte(start, '\r', length);
    if (cr != nullptr) {
      char* out = cr;
      const char* in = cr;  // always at a CR
      const char* const end = start + length;
      while (in < end) {
        const char* run = in + 1 < end && in[1] == '\n' ? in + 1 : in;
        const char* next_cr = find_byte(in + 1, '\r', static_cast<std::size_t>(end - in - 1));
        if (next_cr == nullptr) next_cr = end;
        const auto run_length = static_cast<std::size_t>(next_cr - run);
        std::memmove(out, run, run_length);
        out += run_length;
        in = next_cr;
      }
      length = static_cast<std::size_t>(out - start);
    }
    if (length != 0) return length;
  }
  return 0;
}

bool text_cursor::refill() {
  before_chunk_ += chunk_.size();
  chunk_ = reader_.next_chunk();
  position_ = 0;
  return !chunk_.empty();
}

}  // namespace cardset
