// The floor of any loader that owns its bytes: opens the deck file, mallocs
// one block of the file's size, reads the whole file into it with read(2),
// and counts its line feeds 64 bytes at a time. bench/compare.sh runs it in
// turn with the tool, so that the kernel's cost of fresh memory falls on both.
//
//   cardset_slurp DECK     prints the count of line feeds

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

std::uint64_t count_lfs(const char* bytes, std::size_t count) {
  std::uint64_t lfs = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const auto lf_bits = [&](std::size_t from) {
    __m128i piece;
    std::memcpy(&piece, bytes + from, sizeof piece);
    return static_cast<std::uint64_t>(
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, lf))));
  };
  for (; count - at >= 64; at += 64) {
    const std::uint64_t mask =
        lf_bits(at) | lf_bits(at + 16) << 16 | lf_bits(at + 32) << 32 | lf_bits(at + 48) << 48;
    lfs += static_cast<std::uint64_t>(__builtin_popcountll(mask));
  }
#endif
  for (; at < count; ++at) lfs += bytes[at] == '\n' ? 1 : 0;
  return lfs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int in = ::open(argv[1], O_RDONLY);
  struct stat info {};
  if (in < 0 || ::fstat(in, &info) != 0) return 1;
  const auto size = static_cast<std::size_t>(info.st_size);
  char* const bytes = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
  if (bytes == nullptr) return 1;
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(in, bytes + got, size - got);
    if (n < 0) return 1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  (void)::close(in);
  std::printf("%llu\n", static_cast<unsigned long long>(count_lfs(bytes, got)));
  std::free(bytes);
  return 0;
}
