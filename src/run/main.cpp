// The entry: wires the real platform to the run. Arguments and environment
// are deliberately not read.

#include "cardset/native_platform.h"
#include "cardset/run_cardset.h"

int main() {
  const auto system = cardset::make_native_platform();
  if (!system) return 1;
  // The cause of a failure is not said: the exit status is all the tool gives.
  return cardset::run_cardset(*system).status;
}
