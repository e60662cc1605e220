#pragma once

// Whole runs on the in-memory platform, with every call recorded.

#include <string>
#include <vector>

#include "cardset/run_cardset.h"
#include "support/memory_platform.h"
#include "support/recording_platform.h"

namespace cardset::testing {

struct run_outcome {
  int status = -1;
  run_cause cause = run_cause::none;
  std::vector<call_record> calls;
};

inline run_outcome run_on(memory_platform& files) {
  recording_platform recorded(files);
  run_outcome outcome;
  const run_result result = run_cardset(recorded);
  outcome.status = result.status;
  outcome.cause = result.cause;
  outcome.calls = recorded.calls();
  return outcome;
}

// The names of the set files that exist, in name order.
inline std::vector<std::string> set_file_names(const memory_platform& files) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : files.files()) {
    if (name.rfind("cardset_", 0) == 0) names.push_back(name);
  }
  return names;
}

// Lines joined with CR LF, each line ended, as set files hold them.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// The report of one set, as written to standard output.
inline std::string report_of(int set_number, int drawn) {
  return "\r\nSet: " + std::to_string(set_number) + "\r\nCards out: " + std::to_string(drawn) +
         "\r\n\r\n";
}

}  // namespace cardset::testing
