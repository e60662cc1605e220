#pragma once

// The run entry: the whole tool as one call.

#include "cardset/platform.h"

namespace cardset {

// One whole run of the tool on the given platform: seeds the generator with
// the platform's tick count, reads "config.txt", loads the deck, and writes
// every set file and report. Returns the exit status: 0 when the run reaches
// its end, 1 when it stops on a failure (nothing is printed then). It reads
// no argument and no environment variable and keeps nothing once it returns,
// so runs can follow one another in one process.
int run_cardset(platform& system);

}  // namespace cardset
