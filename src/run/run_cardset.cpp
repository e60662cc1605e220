#include "cardset/run_cardset.h"

#include <new>

#include "deal/random_source.h"
#include "deal/set_completion.h"
#include "deal/walk_plan.h"
#include "deck/load_deck.h"
#include "run/produce_sets.h"
#include "run/read_settings.h"
#include "shared/processor.h"

namespace cardset {
namespace {

constexpr int status_success = 0;
constexpr int status_failure = 1;

// The stages after the settings file is open; the caller closes that file.
int run_with_settings(platform& system, const settings_parse& settings, random_source& source,
                      kernel_set kernels) {
  // A field left unset would make the later stages guess; stop before them.
  if (!settings.complete()) return status_failure;
  const run_settings& values = settings.values;

  deck_load loaded = load_deck(system, values.deck_path, kernels);
  if (loaded.status != deck_status::loaded) return status_failure;
  if (deck_too_small(loaded.cards.size, values.cards_per_set)) return status_failure;

  // The run's one plan for its walks; only a run that deals cards needs one.
  const bool deals = values.cards_per_set > 0 && values.set_count > 0;
  walk_plan plan =
      deals ? make_walk_plan(loaded.cards.size, values.draw_probability, kernels) : walk_plan{};
  // A set that can never be completed would walk for ever; refuse the run
  // before any set file is created or truncated.
  if (!sets_can_complete(loaded.cards, plan, values.cards_per_set, values.set_count, source)) {
    return status_failure;
  }
  return produce_sets(system, loaded.cards, plan, values.cards_per_set, values.set_count, source)
             ? status_success
             : status_failure;
}

int run_stages(platform& system, kernel_set kernels) {
  random_source source;
  seed(source, system.tick_count());

  const auto settings = read_settings(system);
  if (!settings) return status_failure;
  const int status = run_with_settings(system, settings->parse, source, kernels);
  // The settings file is the last file closed, on every path; its close
  // changes nothing.
  (void)system.close(settings->file);
  return status;
}

}  // namespace

int run_cardset(platform& system) {
  // Running out of memory has no status of its own: it ends the run as a failure.
  try {
    return run_stages(system, best_kernels());
  } catch (const std::bad_alloc&) {
    return status_failure;
  }
}

}  // namespace cardset
