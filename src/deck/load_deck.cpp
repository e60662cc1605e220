#include "deck/load_deck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "deck/is_blank_line.h"
#include "deck/line_marks.h"
#include "deck/line_marks_simd128.h"
#include "deck/line_marks_sse2.h"
#include "deck/mark_bits.h"
#include "shared/find_byte.h"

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
    const char* found = find_byte(bytes + at, '\n', count - at);
    if (found == nullptr) break;
    const auto offset = static_cast<std::size_t>(found - bytes);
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
// (mark_chunks), else 64 bytes at a time inline: with 16-byte compares only
// (SSE2, WebAssembly),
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
#elif defined(CARDSET_WASM_KERNELS)
    if constexpr (kernels == kernel_set::simd128) {
      run[0] = all_marks_simd128(bytes + at);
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

// Where the split of a piece stands. Its lines stay where they landed, their
// LF serving as the separator after the text, until a line is dropped
// (blank) or cut (zero byte): from then on the piece's later lines are moved
// down behind the last kept text.
struct line_cursor {
  char* base;                   // the byte at base_position
  std::uint64_t base_position;  // the start of the line carried into the piece
  std::uint64_t line_start;     // the line being read
  std::uint64_t moved_end;      // the end of the kept texts, once lines are moved
  std::int32_t size;            // cards so far
  bool may_hold_zero;           // the piece, or the line carried into it, has a zero byte
  // Lines stay where they landed and hold no zero byte: the common line's
  // shortcuts apply, and the kept texts end where the line being read starts.
  bool in_place;

  std::uint64_t kept_end() const { return in_place ? line_start : moved_end; }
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
  // In WebAssembly a call of its own per piece: the engine moves a function to
  // its optimised code between calls, never within one, and the read loop is
  // called once per deck. Natively the call costs more than it gives.
#if defined(__wasm__)
  template <kernel_set kernels>
  [[gnu::noinline]] deck_status add_piece(char* place, std::size_t arrived);
#else
  template <kernel_set kernels>
  deck_status add_piece(char* place, std::size_t arrived);
#endif

  // Drops an unterminated last line and makes the dealt flags.
  deck_status finish() {
    cards_.text_end = line_start_;
    return finish_loading(cards_) ? deck_status::loaded : deck_status::out_of_memory;
  }

 private:
  // The line rule, for a line ending at lf however it stands.
  deck_status any_line(line_cursor& at, std::uint64_t lf);

  deck& cards_;
  std::uint64_t line_start_ = 0;  // where the line being read begins among the texts
};

// The rule for every line, stated once: too long fails; the text is cut at
// its first zero byte; an empty or blank text is dropped; any other becomes
// the next card, its start noted where its group keeps one, moved down
// behind the last kept text when lines no longer stay in place. The split's
// shortcuts below take only lines whose outcome here is plain.
deck_status deck_builder::any_line(line_cursor& at, std::uint64_t lf) {
  const std::uint64_t length = lf - at.line_start;
  if (length > max_line_bytes) return deck_status::line_too_long;
  const char* const line = at.at(at.line_start);
  auto text_length = static_cast<std::size_t>(length);
  if (at.may_hold_zero) {
    if (const char* zero = find_byte(line, '\0', text_length)) {
      text_length = static_cast<std::size_t>(static_cast<const char*>(zero) - line);
    }
  }
  std::uint64_t kept_end = at.kept_end();
  const bool keep = text_length != 0 && (!may_be_blank[static_cast<unsigned char>(line[0])] ||
                                         !is_blank_line({line, text_length}));
  if (keep) {
    if (at.size == INT32_MAX) return deck_status::out_of_memory;
    if (!note_card_start(cards_, static_cast<std::size_t>(at.size), kept_end)) {
      return deck_status::out_of_memory;
    }
    if (kept_end != at.line_start || text_length != length) {
      char* const kept = at.at(kept_end);
      std::memmove(kept, line, text_length);
      kept[text_length] = card_separator;
    }
    ++at.size;
    kept_end += text_length + 1;
  }
  at.line_start = lf + 1;
  at.moved_end = kept_end;
  at.in_place = !at.may_hold_zero && kept_end == at.line_start;
  return deck_status::loaded;
}

// The shortcuts of one piece's split, for for_each_lf: the common line (kept
// where it landed, not blank, no zero byte, its start not noted by its group)
// takes a few instructions, and 64 bytes of common lines are taken at once;
// any other line goes to the rule.
class piece_split {
 public:
  piece_split(deck& cards, line_cursor& at, std::uint64_t piece_start)
      : cards_(cards), at_(at), piece_start_(piece_start) {}

  // 64 bytes of common lines at once: the line carried in ends there and is
  // short enough, and no line that starts there may be blank (nor starts with
  // another rare byte: those go line by line too). A line's start is checked
  // in the chunk that holds it, so the line carried in is mostly known clean.
  chunk_outcome operator()(std::size_t offset, const chunk_marks& marks) {
    const std::uint64_t starts = marks.lf << 1 | start_carried_;
    const std::uint64_t starts_here = start_carried_;
    start_carried_ = marks.lf >> 63;
    if (marks.lf == 0) {
      // Nothing ends here; a line that starts here is the one carried on.
      if (starts_here != 0) first_clean_ = (marks.rare & 1) == 0;
      return chunk_outcome::taken;
    }
    const auto ending = static_cast<std::int32_t>(marks.lf_count);
    const std::uint64_t first_length = piece_start_ + offset +
                                       static_cast<std::size_t>(std::countr_zero(marks.lf)) -
                                       at_.line_start;
    if (!at_.in_place || (marks.rare & starts) != 0 || first_length - 1 >= max_line_bytes ||
        ending > INT32_MAX - at_.size ||
        (!first_clean_ && starts_here == 0 &&
         may_be_blank[static_cast<unsigned char>(*at_.at(at_.line_start))])) {
      first_clean_ = false;
      return chunk_outcome::declined;
    }
    // The cards among them whose start their group notes: about one chunk in two.
    const auto first_card = static_cast<std::size_t>(at_.size);
    const std::size_t first_noted = (first_card + half_group - 1) & ~(half_group - 1);
    if (first_noted < first_card + static_cast<std::size_t>(ending) &&
        !note_chunk_starts(cards_, first_card, first_noted - first_card, marks.lf_count, marks.lf,
                           at_.line_start, piece_start_ + offset + 1)) {
      return chunk_outcome::out_of_memory;
    }
    at_.size += ending;
    at_.line_start =
        piece_start_ + offset + static_cast<std::size_t>(64 - std::countl_zero(marks.lf));
    // Checked among starts above, or, after an LF in the last byte, by the next chunk.
    first_clean_ = true;
    return chunk_outcome::taken;
  }

  // One line, ending with the LF at offset.
  template <typename rule>
  deck_status line(std::size_t offset, rule& any_line) {
    const std::uint64_t lf = piece_start_ + offset;
    const std::uint64_t length = lf - at_.line_start;
    const auto first = static_cast<unsigned char>(*at_.at(at_.line_start));
    if (at_.in_place && length - 1 < max_line_bytes && !may_be_blank[first] &&
        (static_cast<std::uint32_t>(at_.size) & noted_mask) != 0 && at_.size != INT32_MAX) {
      ++at_.size;
      at_.line_start = lf + 1;
      return deck_status::loaded;
    }
    return any_line(at_, lf);
  }

 private:
  deck& cards_;
  line_cursor& at_;
  std::uint64_t piece_start_;
  bool first_clean_ = false;         // the line at line_start starts with no rare byte
  std::uint64_t start_carried_ = 0;  // 1: the last chunk ended with an LF
};

template <kernel_set kernels>
deck_status deck_builder::add_piece(char* place, std::size_t arrived) {
  // Everything below is in one segment, addressed from the carried line's start.
  const std::uint64_t piece_start = cards_.text_end;
  line_cursor at{};
  at.base_position = line_start_;
  at.base = place - (piece_start - line_start_);
  at.line_start = line_start_;
  at.moved_end = line_start_;
  at.size = cards_.size;
  cards_.text_end += arrived;
  // One look for zero bytes per piece, from the start of the line carried into it.
  at.may_hold_zero =
      find_byte(at.base, '\0', static_cast<std::size_t>(cards_.text_end - line_start_)) != nullptr;
  at.in_place = !at.may_hold_zero;

  piece_split split(cards_, at, piece_start);
  const auto any = [this](line_cursor& cursor, std::uint64_t lf) { return any_line(cursor, lf); };
  const auto on_lf = [&](std::size_t offset) { return split.line(offset, any); };
  const deck_status status = for_each_lf<kernels>(place, arrived, split, on_lf);
  cards_.size = at.size;
  if (status != deck_status::loaded) return status;

  // The start of a line that goes on in the next piece, or an unterminated last line.
  const std::uint64_t pending = cards_.text_end - at.line_start;
  const std::uint64_t kept_end = at.kept_end();
  if (kept_end != at.line_start) {
    std::memmove(at.at(kept_end), at.at(at.line_start), static_cast<std::size_t>(pending));
  }
  line_start_ = kept_end;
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
      case kernel_set::avx512:  // the deck's loops have no 64-byte version
      case kernel_set::avx2:
        status = builder.add_piece<kernel_set::avx2>(room.data(), arrived);
        break;
      case kernel_set::sse2:
        status = builder.add_piece<kernel_set::sse2>(room.data(), arrived);
        break;
#endif
#if defined(CARDSET_WASM_KERNELS)
      case kernel_set::simd128:
        status = builder.add_piece<kernel_set::simd128>(room.data(), arrived);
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
