#include "cardset/run_cardset.h"

#include <new>

#include "deal/random_source.h"
#include "deal/set_completion.h"
#include "deal/walk_plan.h"
#include "deck/load_deck.h"
#include "run/deck_cause.h"
#include "run/produce_sets.h"
#include "run/read_settings.h"
#include "run/run_settings.h"
#include "shared/processor.h"

namespace cardset {
namespace {

constexpr run_result succeeded{0, run_cause::none};
constexpr run_result failed(run_cause cause) { return {1, cause}; }

// The stages after the settings file is open; the caller closes that file.
run_result run_with_settings(platform& system, const settings_parse& settings,
                             random_source& source, kernel_set kernels,
                             const run_observer& observer) {
  // A field left unset would make the later stages guess; stop before them.
  if (settings.read_failed) return failed(run_cause::settings_unavailable);
  if (settings.deck_path_too_long) return failed(run_cause::deck_name_too_long);
  if (!settings.complete()) return failed(run_cause::setting_invalid);
  const run_settings& values = settings.values;

  deck_load loaded = load_deck(system, values.deck_path, kernels);
  if (loaded.status != deck_status::loaded) return failed(cause_of(loaded.status));
  if (deck_too_small(loaded.cards.size, values.cards_per_set)) {
    return failed(run_cause::deck_too_small);
  }
  if (observer.deck_loaded != nullptr) observer.deck_loaded(observer.context, loaded.cards.size);

  // The run's one plan for its walks; only a run that deals cards needs one.
  const bool deals = values.cards_per_set > 0 && values.set_count > 0;
  const walk_plan plan =
      deals ? make_walk_plan(loaded.cards.size, values.draw_probability, kernels) : walk_plan{};
  // What the walks build as they deal: the dry walk's serves the run's sets.
  walk_tables tables;
  expect_sets(plan, tables, values.cards_per_set, values.set_count);
  // A set that can never be completed would walk for ever; refuse the run
  // before any set file is created or truncated.
  if (!sets_can_complete(loaded.cards, plan, tables, values.cards_per_set, values.set_count,
                         source)) {
    return failed(run_cause::sets_cannot_complete);
  }
  set_block block;
  if (!make_set_block(block, loaded.cards, values.cards_per_set, values.set_count))
    return failed(run_cause::out_of_memory);
  return produce_sets(system, loaded.cards, plan, tables, block, values.cards_per_set,
                      values.set_count, source, observer)
             ? succeeded
             : failed(run_cause::set_file_failed);
}

run_result run_stages(platform& system, kernel_set kernels, const run_observer& observer) {
  random_source source;
  seed(source, system.tick_count());

  const auto settings = read_settings(system);
  if (!settings) return failed(run_cause::settings_unavailable);
  const run_result result = run_with_settings(system, settings->parse, source, kernels, observer);
  // The settings file is the last file closed, on every path; its close
  // changes nothing.
  (void)system.close(settings->file);
  return result;
}

}  // namespace

run_result run_cardset(platform& system, const run_observer& observer) {
  // Running out of memory has no status of its own: it ends the run as a
  // failure. A build without exceptions has its allocator report it instead.
#if defined(__cpp_exceptions)
  try {
    return run_stages(system, best_kernels(), observer);
  } catch (const std::bad_alloc&) {
    return failed(run_cause::out_of_memory);
  }
#else
  return run_stages(system, best_kernels(), observer);
#endif
}

}  // namespace cardset
