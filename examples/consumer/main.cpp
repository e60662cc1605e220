// Runs cardset in the working directory as the tool does, reading its
// config.txt and writing its set files and report, but seeded with a number
// of the caller's choosing instead of the tick count, through the installed
// library's public headers:
//   cardset_consumer SEED
// The same seed gives the same set files every time. The exit status is the
// run's: 0 when it reaches its end, 1 when it stops on a failure.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "cardset/native_platform.h"
#include "cardset/run_cardset.h"

namespace {

// The operating system's platform with a tick count fixed by the caller.
class seeded_platform final : public cardset::platform_wrapper {
 public:
  seeded_platform(cardset::platform& inner, std::uint32_t seed)
      : platform_wrapper(inner), seed_(seed) {}
  std::uint32_t tick_count() override { return seed_; }

 private:
  std::uint32_t seed_;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 0;
  const std::string_view text = argc == 2 ? argv[1] : "";
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (argc != 2 || error != std::errc{} || end != text.data() + text.size()) {
    std::fprintf(stderr, "usage: %s SEED (0 to 4294967295), in a folder that holds config.txt\n",
                 argv[0]);
    return 2;
  }
  const auto native = cardset::make_native_platform();
  if (!native) return 1;
  seeded_platform system(*native, seed);
  return cardset::run_cardset(system).status;
}
