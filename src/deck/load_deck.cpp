#include "deck/load_deck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "deck/is_blank_line.h"
#include "deck/line_marks.h"
#include "deck/line_marks_sse2.h"
#include "deck/mark_bits.h"

namespace cardset {
namespace {

// What on_chunk made of 64 bytes.
enum class chunk_outcome { taken, declined, out_of_memory };

// Calls on_lf with the offset of each LF of mask, for the 64 bytes at at.
template <typename lf_visitor>
deck_status each_lf(std::uint64_t mask, std::size_t at, lf_visitor& on_lf) {
  while (mask != 0) {
    const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
    mask &= mask - 1;
    const deck_status status = on_lf(at + bit);
    if (status != deck_status::loaded) return status;
  }
  return deck_status::loaded;
}

// Calls on_lf with the offset of each LF of bytes[at, count).
template <typename lf_visitor>
deck_status each_lf_after(const char* bytes, std::size_t at, std::size_t count, lf_visitor& on_lf) {
  while (at < count) {
    const void* found = std::memchr(bytes + at, '\n', count - at);
    if (found == nullptr) break;
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    const deck_status status = on_lf(offset);
    if (status != deck_status::loaded) return status;
    at = offset + 1;
  }
  return deck_status::loaded;
}

// Hands every 64 bytes of bytes[0, count) to on_chunk, with their marks;
// where it declines them, calls on_lf with the offset of each of their LFs in
// turn, as for the bytes after the last 64. Stops at the first result other
// than loaded. With AVX2 the marks come a run of chunks at a time
// (mark_chunks), else 64 bytes at a time inline: with 16-byte compares only,
// a run's stores and loads cost more than the registers they spare.
template <kernel_set kernels, typename chunk_visitor, typename lf_visitor>
deck_status for_each_lf(const char* bytes, std::size_t count, chunk_visitor& on_chunk,
                        lf_visitor& on_lf) {
  std::array<chunk_marks, 16> run;
  std::size_t at = 0;
  while (count - at >= 64) {
    std::size_t chunks = 1;
#if defined(CARDSET_X86_KERNELS)
    if constexpr (kernels == kernel_set::avx2) {
      chunks = std::min((count - at) / 64, run.size());
      mark_chunks_avx2(bytes + at, chunks, run.data());
    } else if constexpr (kernels == kernel_set::sse2) {
      run[0] = all_marks_sse2(bytes + at);
    } else {
      run[0] = all_marks_plain(bytes + at);
    }
#else
    static_assert(kernels == kernel_set::plain);
    run[0] = all_marks_plain(bytes + at);
#endif
    for (std::size_t c = 0; c < chunks; ++c, at += 64) {
      const chunk_marks& marks = run[c];
      const chunk_outcome outcome = on_chunk(at, marks);
      if (outcome == chunk_outcome::taken) continue;
      if (outcome == chunk_outcome::out_of_memory) return deck_status::out_of_memory;
      const deck_status status = each_lf(marks.lf, at, on_lf);
      if (status != deck_status::loaded) return status;
    }
  }
  return each_lf_after(bytes, at, count, on_lf);
}

// Notes the starts of the cards whose group notes them among those ending in
// one chunk: cards first_card + k for k from first_k by half_group below
// ending, the LFs in lf_marks. Card first_card starts at line_start, each
// later one one byte past an LF, at lf_base + that LF's offset. False when
// memory runs out. Inline in both copies of the split: called out of line, it
// costs about as much again in saving and restoring registers.
[[gnu::always_inline]] inline bool note_chunk_starts(deck& cards, std::size_t first_card,
                                                     std::size_t first_k, std::size_t ending,
                                                     std::uint64_t lf_marks,
                                                     std::uint64_t line_start,
                                                     std::uint64_t lf_base) {
  for (std::size_t k = first_k; k < ending; k += half_group) {
    const std::uint64_t start = k == 0 ? line_start : lf_base + nth_set_bit(lf_marks, k - 1);
    if (!note_card_start(cards, first_card + k, start)) return false;
  }
  return true;
}

constexpr std::array<bool, 256> make_may_be_blank() {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < 256; ++c) table[c] = may_start_blank(static_cast<unsigned char>(c));
  return table;
}
constexpr auto may_be_blank = make_may_be_blank();

// Where the split of one piece stands.
struct split_state {
  char* base;                   // the byte at base_position
  std::uint64_t base_position;  // the start of the line carried into the piece
  std::uint64_t line_start;     // the line being read
  std::uint64_t kept_end;       // the end of the texts kept so far
  std::int32_t size;            // cards so far
  bool may_hold_zero;           // the piece, or the line carried into it, has a zero byte
  char* at(std::uint64_t position) const { return base + (position - base_position); }
};

// Cards whose start the group notes: its first and its middle one.
constexpr std::uint32_t noted_mask = static_cast<std::uint32_t>(half_group) - 1;

// Splits the content into cards as it arrives. Each piece is read straight
// to the end of the deck's texts; the lines in it then stay where they
// landed, their LF serving as the separator after the text, until a line is
// dropped (blank) or cut (zero byte): from then on the piece's later lines
// are moved down behind the last kept text.
class deck_builder {
 public:
  // Pieces are at most this long, so that a piece and the line carried into
  // it always fit in one text segment.
  static constexpr std::size_t max_piece_bytes = std::size_t{1} << (text_segment_shift - 2);

  explicit deck_builder(deck& cards) : cards_(cards) {}

  // Room for the next piece at the end of the texts, or an empty span when
  // memory runs out. What remains of the current segment, while that is
  // worth a read; else the next segment begins.
  std::span<char> piece_room() {
    using texts = decltype(cards_.text_bytes);
    constexpr std::size_t least_piece_bytes = std::size_t{64} << 10;
    const std::size_t segment = texts::segment_of(static_cast<std::size_t>(line_start_));
    const std::uint64_t left =
        texts::segment_start(segment) + texts::segment_length(segment) - cards_.text_end;
    std::size_t count = max_piece_bytes;
    if (left >= least_piece_bytes && left < count) count = static_cast<std::size_t>(left);
    char* const place = text_room(cards_, line_start_, count);
    if (place == nullptr) return {};
    return {place, count};
  }

  // Splits the piece of arrived bytes now standing at the start of the room.
  // One copy of the split for each set of kernels, each with its loop to itself.
  template <kernel_set kernels>
  deck_status add_piece(char* place, std::size_t arrived);

  // Drops an unterminated last line and makes the dealt flags.
  deck_status finish() {
    cards_.text_end = line_start_;
    return finish_loading(cards_) ? deck_status::loaded : deck_status::out_of_memory;
  }

 private:
  deck_status any_line(split_state& split, std::uint64_t lf);

  deck& cards_;
  std::uint64_t line_start_ = 0;  // where the line being read begins among the texts
};

// Any line, however it stands: too long, blank, with a zero byte, after a
// dropped line, one whose start its group notes.
deck_status deck_builder::any_line(split_state& split, std::uint64_t lf) {
  const std::uint64_t length = lf - split.line_start;
  if (length > max_line_bytes) return deck_status::line_too_long;
  const char* const line = split.at(split.line_start);
  auto text_length = static_cast<std::size_t>(length);
  if (split.may_hold_zero) {
    if (const void* zero = std::memchr(line, '\0', text_length)) {
      text_length = static_cast<std::size_t>(static_cast<const char*>(zero) - line);
    }
  }
  const bool keep = text_length != 0 && (!may_be_blank[static_cast<unsigned char>(line[0])] ||
                                         !is_blank_line({line, text_length}));
  if (keep) {
    if (split.size == INT32_MAX) return deck_status::out_of_memory;
    if (!note_card_start(cards_, static_cast<std::size_t>(split.size), split.kept_end)) {
      return deck_status::out_of_memory;
    }
    if (split.kept_end != split.line_start || text_length != length) {
      char* const kept = split.at(split.kept_end);
      std::memmove(kept, line, text_length);
      kept[text_length] = card_separator;
    }
    ++split.size;
    split.kept_end += text_length + 1;
  }
  split.line_start = lf + 1;
  return deck_status::loaded;
}

template <kernel_set kernels>
deck_status deck_builder::add_piece(char* place, std::size_t arrived) {
  // Everything below is in one segment, addressed from the carried line's start.
  const std::uint64_t piece_start = cards_.text_end;
  split_state split{};
  split.base_position = line_start_;
  split.base = place - (piece_start - line_start_);
  split.line_start = line_start_;
  split.kept_end = line_start_;
  split.size = cards_.size;
  cards_.text_end += arrived;
  // One look for zero bytes per piece, from the start of the line carried into it.
  split.may_hold_zero =
      std::memchr(split.base, '\0', static_cast<std::size_t>(cards_.text_end - line_start_)) !=
      nullptr;

  // The common line (kept where it landed, not blank, no zero byte, its start
  // not noted by its group) takes a few instructions, in locals the compiler can
  // keep in registers; any other goes to any_line.
  std::uint64_t line_start = split.line_start;
  std::int32_t size = split.size;
  bool in_place = !split.may_hold_zero;  // lines stay where they landed
  const char* const base = split.base;
  const std::uint64_t base_position = split.base_position;
  // 64 bytes of common lines at once: the line carried in ends there and is
  // short enough, and no line that starts there may be blank (nor starts with
  // another rare byte: those go line by line too). A line's start is checked
  // in the chunk that holds it, so the line carried in is mostly known clean.
  bool first_clean = false;         // the line at line_start starts with no rare byte
  std::uint64_t start_carried = 0;  // 1: the last chunk ended with an LF
  const auto on_chunk = [&](std::size_t at, const chunk_marks& marks) {
    const std::uint64_t starts = marks.lf << 1 | start_carried;
    const std::uint64_t starts_here = start_carried;
    start_carried = marks.lf >> 63;
    if (marks.lf == 0) {
      // Nothing ends here; a line that starts here is the one carried on.
      if (starts_here != 0) first_clean = (marks.rare & 1) == 0;
      return chunk_outcome::taken;
    }
    const auto ending = static_cast<std::int32_t>(marks.lf_count);
    const std::uint64_t first_length =
        piece_start + at + static_cast<std::size_t>(std::countr_zero(marks.lf)) - line_start;
    if (!in_place || (marks.rare & starts) != 0 || first_length - 1 >= max_line_bytes ||
        ending > INT32_MAX - size ||
        (!first_clean && starts_here == 0 &&
         may_be_blank[static_cast<unsigned char>(base[line_start - base_position])])) {
      first_clean = false;
      return chunk_outcome::declined;
    }
    // The cards among them whose start their group notes: about one chunk in two.
    const auto first_card = static_cast<std::size_t>(size);
    const std::size_t first_noted = (first_card + half_group - 1) & ~(half_group - 1);
    if (first_noted < first_card + static_cast<std::size_t>(ending) &&
        !note_chunk_starts(cards_, first_card, first_noted - first_card, marks.lf_count, marks.lf,
                           line_start, piece_start + at + 1)) {
      return chunk_outcome::out_of_memory;
    }
    size += ending;
    line_start = piece_start + at + static_cast<std::size_t>(64 - std::countl_zero(marks.lf));
    // Checked among starts above, or, after an LF in the last byte, by the next chunk.
    first_clean = true;
    return chunk_outcome::taken;
  };
  const auto on_lf = [&](std::size_t offset) {
    const std::uint64_t lf = piece_start + offset;
    const std::uint64_t length = lf - line_start;
    const auto first = static_cast<unsigned char>(base[line_start - base_position]);
    if (in_place && length - 1 < max_line_bytes && !may_be_blank[first] &&
        (static_cast<std::uint32_t>(size) & noted_mask) != 0 && size != INT32_MAX) {
      ++size;
      line_start = lf + 1;
      return deck_status::loaded;
    }
    split.line_start = line_start;
    split.kept_end = in_place ? line_start : split.kept_end;
    split.size = size;
    const deck_status status = any_line(split, lf);
    line_start = split.line_start;
    size = split.size;
    in_place = !split.may_hold_zero && split.kept_end == line_start;
    return status;
  };
  const deck_status status = for_each_lf<kernels>(place, arrived, on_chunk, on_lf);
  if (in_place) split.kept_end = line_start;
  split.line_start = line_start;
  cards_.size = size;
  if (status != deck_status::loaded) return status;

  // The start of a line that goes on in the next piece, or an unterminated last line.
  std::uint64_t pending = cards_.text_end - split.line_start;
  if (split.kept_end != split.line_start) {
    std::memmove(split.at(split.kept_end), split.at(split.line_start),
                 static_cast<std::size_t>(pending));
  }
  line_start_ = split.kept_end;
  // Too long already, whether or not a terminator would follow: stop here, so
  // that a source that never sends one (a device, a silent pipe) cannot keep
  // the reader going for ever.
  if (pending > max_line_bytes) return deck_status::line_too_long;
  cards_.text_end = line_start_ + pending;
  return deck_status::loaded;
}

}  // namespace

deck_status read_deck_lines(text_reader& content, deck& cards, kernel_set kernels) {
  deck_builder builder(cards);
  for (;;) {
    const std::span<char> room = builder.piece_room();
    if (room.empty()) return deck_status::out_of_memory;
    const std::size_t arrived = content.read_into(room);
    if (arrived == 0) break;
    deck_status status;
    switch (kernels) {
#if defined(CARDSET_X86_KERNELS)
      case kernel_set::avx2:
        status = builder.add_piece<kernel_set::avx2>(room.data(), arrived);
        break;
      case kernel_set::sse2:
        status = builder.add_piece<kernel_set::sse2>(room.data(), arrived);
        break;
#endif
      default:
        status = builder.add_piece<kernel_set::plain>(room.data(), arrived);
        break;
    }
    if (status != deck_status::loaded) return status;
  }
  if (content.failed()) return deck_status::read_failed;
  return builder.finish();
}

deck_load load_deck(platform& system, std::string_view deck_path, kernel_set kernels,
                    std::size_t block_size) {
  deck_load result;
  const auto file = system.open_for_reading(deck_path);
  if (!file) return result;
  {
    text_reader content(system, *file, block_size);
    result.status = read_deck_lines(content, result.cards, kernels);
  }
  // The outcome of closing a file only read from changes nothing.
  (void)system.close(*file);
  if (result.status != deck_status::loaded) result.cards = deck{};
  return result;
}

}  // namespace cardset
