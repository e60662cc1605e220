#include "run/set_output.h"

namespace cardset {

void open_set_file(platform& system, set_file& out, std::string_view name) {
  if (out.file) {
    out.failed = true;
    return;
  }
  out.file = system.open_for_writing(name);
  if (!out.file) out.failed = true;
}

void close_set_file(platform& system, set_file& out) {
  if (!out.file || out.released) return;
  if (system.close(*out.file)) {
    out.file.reset();
  } else {
    out.failed = true;
    out.released = true;
  }
}

void discard_set_file(platform& system, set_file& out) {
  if (out.file && !out.released) (void)system.close(*out.file);
  out.file.reset();
  out.released = false;
}

void write_card_line(platform& system, set_file& out, std::string_view text) {
  if (out.failed || !out.file) return;
  out.line.append(text);
  out.line.append("\n");
  if (!out.line.hand_over(system, {false, *out.file})) out.failed = true;
}

std::string set_file_name(std::int32_t set_number) {
  return "cardset_" + std::to_string(set_number) + ".qzt";
}

namespace {

void report_line(platform& system, report_output& out) {
  if (out.failed) return;
  if (!out.line.hand_over(system, {true, {}})) out.failed = true;
}

}  // namespace

void write_set_report(platform& system, report_output& out, std::int32_t set_number,
                      std::int32_t drawn_in_set) {
  out.line.append("\n");
  report_line(system, out);
  out.line.append("Set: ");
  out.line.append_decimal(static_cast<std::uint32_t>(set_number));
  out.line.append("\n");
  report_line(system, out);
  out.line.append("Cards out: ");
  out.line.append_decimal(static_cast<std::uint32_t>(drawn_in_set));
  out.line.append("\n");
  report_line(system, out);
  out.line.append("\n");
  report_line(system, out);
}

}  // namespace cardset
