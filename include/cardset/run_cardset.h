#pragma once

// The run entry: the whole tool as one call.

#include <cstdint>
#include <span>

#include "cardset/platform.h"

namespace cardset {

// Why a run stopped on a failure. The console tool says none of this (its
// exit status is all it gives); a front end that can speak to its user may.
enum class run_cause {
  none,                  // the run reached its end
  settings_unavailable,  // no "config.txt", or it cannot be read
  setting_invalid,       // a value is missing, malformed or out of range
  deck_name_too_long,    // the deck file's name is 256 bytes or longer
  deck_not_opened,       // the deck file cannot be opened, or is a folder
  deck_unreadable,       // the deck file cannot be read to its end
  deck_line_too_long,    // a deck line holds more than 2047 bytes
  deck_too_small,        // fewer cards than a set takes
  sets_cannot_complete,  // some set could never draw all its cards
  set_file_failed,       // a set file cannot be created, written or closed
  out_of_memory,
};

struct run_result {
  int status = 1;  // the exit status: 0 when the run reached its end, else 1
  run_cause cause = run_cause::none;
};

// What a front end may learn of a run as it goes, to show where the sets
// came from; the console tool asks for nothing. Each call is optional.
struct run_observer {
  void* context = nullptr;
  // The deck is loaded and holds deck_size cards.
  void (*deck_loaded)(void* context, std::int32_t deck_size) = nullptr;
  // Cards drawn, as indexes into the deck in drawing order, from set
  // first_set on: set first_set + i ends at cards[set_ends[i]]; cards after
  // the last end belong to the next set, which the next call continues.
  void (*cards_drawn)(void* context, std::int32_t first_set, std::span<const std::uint32_t> cards,
                      std::span<const std::uint32_t> set_ends) = nullptr;
};

// One whole run of the tool on the given platform: seeds the generator with
// the platform's tick count, reads "config.txt", loads the deck, and writes
// every set file and report. Prints nothing when it fails. It reads no
// argument and no environment variable and keeps nothing once it returns,
// so runs can follow one another in one process.
run_result run_cardset(platform& system, const run_observer& observer = {});

}  // namespace cardset
