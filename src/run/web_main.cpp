// The page's entry: the WebAssembly module exports one run of the tool. The
// page gives the tick count and its files through the module's imports, and
// reads the run's cause from the result; the console's silence on failure is
// the console's, not the page's.

#include <cstdint>

#include "cardset/run_cardset.h"
#include "platform/web_platform.h"

extern "C" __attribute__((export_name("cardset_run"))) std::int32_t cardset_run(
    std::uint32_t ticks) {
  cardset::web_platform system(ticks);
  // The cause's number, in the order of run_cause; 0 is a run that reached its end.
  return static_cast<std::int32_t>(cardset::run_cardset(system).cause);
}
