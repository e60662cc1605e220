// Runs the tool in the working directory on the real platform, but with the
// tick count given as the only argument, so that end-to-end checks can
// compare whole runs byte for byte, also across platforms.

#include <cstdint>
#include <cstdlib>

#include "cardset/native_platform.h"
#include "cardset/run_cardset.h"

namespace {

class fixed_tick_platform final : public cardset::platform_wrapper {
 public:
  fixed_tick_platform(cardset::platform& inner, std::uint32_t ticks)
      : platform_wrapper(inner), ticks_(ticks) {}
  std::uint32_t tick_count() override { return ticks_; }

 private:
  std::uint32_t ticks_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || ticks > 0xFFFFFFFFull) return 2;
  const auto real = cardset::make_native_platform();
  if (!real) return 1;
  fixed_tick_platform system(*real, static_cast<std::uint32_t>(ticks));
  return cardset::run_cardset(system).status;
}
