#include "run/produce_sets.h"

#include "deal/deal_set.h"
#include "run/set_output.h"

namespace cardset {
namespace {

struct card_writer_context {
  platform* system;
  set_file* out;
};

}  // namespace

bool produce_sets(platform& system, deck& cards, walk_plan& plan, std::int32_t cards_per_set,
                  std::int32_t set_count, random_source& source) {
  set_file out;
  report_output report;
  std::uint32_t dealt_count = 0;
  card_writer_context context{&system, &out};
  const card_writer writer{&context, [](void* raw, std::string_view text) {
                             auto* c = static_cast<card_writer_context*>(raw);
                             write_card_line(*c->system, *c->out, text);
                           }};
  bool succeeded = true;
  // Counted in 64 bits, so the largest set_count cannot wrap the loop.
  for (std::int64_t number = 1; number <= set_count; ++number) {
    const auto n = static_cast<std::int32_t>(number);
    open_set_file(system, out, set_file_name(n));
    if (out.failed) {
      succeeded = false;
      break;
    }
    const std::int32_t drawn = deal_set(cards, plan, cards_per_set, source, dealt_count, writer);
    apply_recycle_rule(cards, dealt_count, cards.size);
    close_set_file(system, out);
    write_set_report(system, report, n, drawn);
  }
  // A failure in the last set is a failure too, though no later open finds it.
  if (out.failed) succeeded = false;
  discard_set_file(system, out);
  return succeeded;
}

}  // namespace cardset
