#pragma once

// The deck file's rule written as simply as possible, in one pass over the
// whole content: the reference the loader's split is checked against by the
// tests and the deck fuzzer.

#include <string>
#include <vector>

#include "deck/load_deck.h"

namespace cardset::testing {

// Blank by the rule: white space and the two-byte ideographic space, with
// lead bytes paired from the left. Written apart from is_blank_line on purpose.
inline bool plainly_blank(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) continue;
    if (c == 0x81 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0x40) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

struct plain_deck {
  deck_status status = deck_status::loaded;
  std::vector<std::string> cards;
};

// The cards of a deck file's bytes, read in text mode.
inline plain_deck plain_split(const std::string& bytes) {
  // Text mode: cut at the first 0x1A, then each CR LF reads as LF.
  const std::string cut = bytes.substr(0, bytes.find('\x1A'));
  std::string text;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n') continue;
    text += cut[i];
  }
  plain_deck out;
  std::string line;
  for (const char c : text) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.size() > max_line_bytes) return {deck_status::line_too_long, {}};
    const std::string card = line.substr(0, line.find('\0'));
    if (!plainly_blank(card)) out.cards.push_back(card);
    line.clear();
  }
  // What follows the last LF is no line, unless it is already too long for one.
  if (line.size() > max_line_bytes) return {deck_status::line_too_long, {}};
  return out;
}

}  // namespace cardset::testing
