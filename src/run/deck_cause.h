#pragma once

// Why a run stops when its deck cannot be loaded: the loader's status as the
// run's cause, for the run and for the page's own loading of a deck.

#include "cardset/run_cardset.h"
#include "deck/load_deck.h"

namespace cardset {

inline run_cause cause_of(deck_status status) {
  switch (status) {
    case deck_status::open_failed:
      return run_cause::deck_not_opened;
    case deck_status::read_failed:
      return run_cause::deck_unreadable;
    case deck_status::line_too_long:
      return run_cause::deck_line_too_long;
    case deck_status::out_of_memory:
      return run_cause::out_of_memory;
    case deck_status::loaded:
      break;
  }
  return run_cause::none;
}

}  // namespace cardset
