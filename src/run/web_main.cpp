// The page's entries: the WebAssembly module exports one run of the tool,
// the settings reader and the deck loader on their own, so that the page can
// show what a run will read before it deals. The page gives the tick count
// and its files through the module's imports, and reads the run's cause from
// the result; the console's silence on failure is the console's, not the
// page's.

#include <cstdint>
#include <span>

#include "cardset/run_cardset.h"
#include "deck/load_deck.h"
#include "platform/web_host.h"
#include "platform/web_platform.h"
#include "run/deck_cause.h"
#include "run/read_settings.h"
#include "shared/processor.h"

namespace {

void tell_deck_loaded(void*, std::int32_t deck_size) { cardset_host_deck_loaded(deck_size); }

void tell_cards_drawn(void*, std::int32_t first_set, std::span<const std::uint32_t> cards,
                      std::span<const std::uint32_t> set_ends) {
  cardset_host_cards_drawn(first_set, cards.data(), cards.size(), set_ends.data(), set_ends.size());
}

}  // namespace

extern "C" __attribute__((export_name("cardset_run"))) std::int32_t cardset_run(
    std::uint32_t ticks) {
  cardset::web_platform system(ticks);
  cardset::run_observer observer;
  observer.deck_loaded = tell_deck_loaded;
  observer.cards_drawn = tell_cards_drawn;
  // The cause's number, in the order of run_cause; 0 is a run that reached its end.
  return static_cast<std::int32_t>(cardset::run_cardset(system, observer).cause);
}

// Reads "config.txt" as a run reads it and tells the host what each field
// gave and where it ended. 0 when the file cannot be opened, else 1.
extern "C" __attribute__((export_name("cardset_read_settings"))) std::int32_t
cardset_read_settings() {
  cardset::web_platform system(0);
  const auto read = cardset::read_settings(system);
  if (!read) return 0;
  const cardset::settings_parse& parse = read->parse;
  const std::uint32_t ends[4] = {static_cast<std::uint32_t>(parse.field_ends[0]),
                                 static_cast<std::uint32_t>(parse.field_ends[1]),
                                 static_cast<std::uint32_t>(parse.field_ends[2]),
                                 static_cast<std::uint32_t>(parse.field_ends[3])};
  cardset_host_settings_read(parse.fields_read, parse.deck_path_too_long ? 1 : 0,
                             parse.read_failed ? 1 : 0, parse.values.draw_probability,
                             parse.values.cards_per_set, parse.values.set_count, ends);
  (void)system.close(read->file);  // a read-only file; its close changes nothing
  return 1;
}

// Loads the deck that "config.txt" names, as a run loads it, and returns its
// card count, or the run cause's number negated when it cannot be loaded.
extern "C" __attribute__((export_name("cardset_count_cards"))) std::int32_t cardset_count_cards() {
  cardset::web_platform system(0);
  const auto read = cardset::read_settings(system);
  if (!read) return -static_cast<std::int32_t>(cardset::run_cause::settings_unavailable);
  (void)system.close(read->file);
  if (read->parse.deck_path_too_long) {
    return -static_cast<std::int32_t>(cardset::run_cause::deck_name_too_long);
  }
  const cardset::deck_load loaded =
      cardset::load_deck(system, read->parse.values.deck_path, cardset::best_kernels());
  if (loaded.status != cardset::deck_status::loaded) {
    return -static_cast<std::int32_t>(cardset::cause_of(loaded.status));
  }
  return loaded.cards.size;
}
