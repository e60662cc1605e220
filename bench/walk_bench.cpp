// The dealing walk: the batched deal_set beside the one-step reference walk,
// on a fresh deck each time, reported as visits (generator values) per second;
// and the making of the passing walk's table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "deal/deal_set.h"
#include "deck/deck.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace {

using namespace cardset;

constexpr std::uint32_t start_state = 12345;

// The number of generator steps that lead from one state to the other.
std::int64_t steps_between(std::uint32_t from, std::uint32_t to) {
  std::int64_t steps = 0;
  random_source source;
  seed(source, from);
  while (source.state != to) {
    (void)next_value(source);
    ++steps;
  }
  return steps;
}

// One plan for all the timed sets, as a run keeps one for all its sets; none
// for the one-step walk.
enum class walk_kind { cheapest, batched, one_step };

walk_plan plan_for(const deck& cards, walk_kind kind, double p) {
  return make_walk_plan(cards.size, p, best_kernels(),
                        kind == walk_kind::batched ? walk_choice::batched : walk_choice::cheapest);
}

// Counts the drawn cards, so that no walk's draws go unused.
card_writer counting_writer(std::uint64_t& drawn_total) {
  return {&drawn_total, [](void* total, std::int32_t) { ++*static_cast<std::uint64_t*>(total); }};
}

void walk(benchmark::State& state, walk_kind kind, double p) {
  const auto deck_size = static_cast<int>(state.range(0));
  const auto per_set = static_cast<std::int32_t>(state.range(1));
  std::uint64_t drawn_total = 0;
  const card_writer writer = counting_writer(drawn_total);
  deck cards = testing::numbered_cards(deck_size, 1);
  const walk_plan plan = plan_for(cards, kind, p);
  walk_tables tables;
  std::uint32_t end_state = start_state;
  for (auto _ : state) {
    state.PauseTiming();
    clear_dealt(cards);
    random_source source;
    seed(source, start_state);
    std::uint32_t dealt_count = 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        kind == walk_kind::one_step
            ? testing::deal_set_one_step(cards, p, per_set, source, dealt_count, writer)
            : deal_set(cards, plan, tables, per_set, source, dealt_count, writer));
    end_state = source.state;
  }
  benchmark::DoNotOptimize(drawn_total);
  state.SetItemsProcessed(state.iterations() * steps_between(start_state, end_state));
  state.counters["visits"] = static_cast<double>(steps_between(start_state, end_state));
}

void fast_walk(benchmark::State& state, double p) { walk(state, walk_kind::cheapest, p); }
void one_step_walk(benchmark::State& state, double p) { walk(state, walk_kind::one_step, p); }
// A plan pinned to the batched walk, whatever the probability.
void batched_walk(benchmark::State& state, double p) { walk(state, walk_kind::batched, p); }

// Arguments: deck size, cards per set.
BENCHMARK_CAPTURE(fast_walk, p_0_5, 0.5)
    ->Args({10000, 7000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(one_step_walk, p_0_5, 0.5)
    ->Args({10000, 7000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fast_walk, p_0, 0.0)
    ->Args({1000, 700})
    ->Args({10000, 7000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batched_walk, p_0, 0.0)
    ->Args({1000, 700})
    ->Args({10000, 7000})
    ->Unit(benchmark::kMillisecond);
// Where the cost model weighs the batched walk against the passing-visit
// table: a set of a fifth of a fresh deck.
BENCHMARK_CAPTURE(batched_walk, p_0_004, 0.004)
    ->Args({1000000, 200000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batched_walk, p_0_01, 0.01)
    ->Args({1000000, 200000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_step_walk, p_0, 0.0)
    ->Args({1000, 700})
    ->Args({10000, 7000})
    ->Unit(benchmark::kMillisecond);

// The dealing of a whole run of many sets over a front of the deck that
// earlier sets have left partly dealt, with the recycle rule: the sweep's
// front cells without the loading and the writing. Arguments: deck size,
// cards per set, sets.
void front_run(benchmark::State& state, walk_kind kind, double p) {
  const auto deck_size = static_cast<int>(state.range(0));
  const auto per_set = static_cast<std::int32_t>(state.range(1));
  const auto sets = static_cast<std::int32_t>(state.range(2));
  std::uint64_t drawn_total = 0;
  const card_writer writer = counting_writer(drawn_total);
  deck cards = testing::numbered_cards(deck_size, 1);
  const walk_plan plan = plan_for(cards, kind, p);
  for (auto _ : state) {
    state.PauseTiming();
    clear_dealt(cards);
    walk_tables tables;  // a run's own: the table's making is timed
    expect_sets(plan, tables, per_set, sets);
    random_source source;
    seed(source, start_state);
    std::uint32_t dealt_count = 0;
    state.ResumeTiming();
    for (std::int32_t set = 0; set < sets; ++set) {
      benchmark::DoNotOptimize(deal_set(cards, plan, tables, per_set, source, dealt_count, writer));
      apply_recycle_rule(cards, dealt_count, cards.size);
    }
  }
  benchmark::DoNotOptimize(drawn_total);
}
void front_cheapest(benchmark::State& state, double p) { front_run(state, walk_kind::cheapest, p); }
void front_batched(benchmark::State& state, double p) { front_run(state, walk_kind::batched, p); }
BENCHMARK_CAPTURE(front_cheapest, p_0_004, 0.004)
    ->Args({1000000, 500, 1000})
    ->Args({1000000, 500, 1500})
    ->Args({4000000, 2000, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(front_cheapest, p_0_002, 0.002)
    ->Args({1000000, 500, 1500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(front_cheapest, p_0_001, 0.001)
    ->Args({1000000, 500, 1500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(front_batched, p_0_004, 0.004)
    ->Args({1000000, 500, 1000})
    ->Args({1000000, 500, 1500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(front_cheapest, p_0_01, 0.01)
    ->Args({1000000, 500, 1500})
    ->Args({4000000, 2000, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(front_cheapest, p_0_05, 0.05)
    ->Args({1000000, 500, 1500})
    ->Unit(benchmark::kMillisecond);
// The same sets at probability 1: what every cell is measured against.
BENCHMARK_CAPTURE(front_cheapest, p_1, 1.0)
    ->Args({1000000, 500, 1500})
    ->Args({4000000, 2000, 1000})
    ->Unit(benchmark::kMillisecond);

// Making the passing-visit table, which a run at a low probability pays once.
// Argument: the largest passing value.
void passing_table(benchmark::State& state) {
  const auto largest = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    passing_positions table;
    if (!make_passing_positions(table, largest)) state.SkipWithError("out of memory");
    benchmark::DoNotOptimize(table.low.data());
  }
}
BENCHMARK(passing_table)
    ->Arg(19)
    ->Arg(131)
    ->Arg(passing_table_largest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
