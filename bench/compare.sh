#!/usr/bin/env bash
# Measures the whole tool against plain baselines, side by side in one run,
# on decks generated in a scratch folder, and prints every figure with its
# ratio. Machines here are shared and noisy: only the ratios mean much.
#
#   bench/compare.sh            the full figures and docs/performance.png
#   bench/compare.sh --quick    small decks, one run each, no plot kept
#   bench/compare.sh --load     only the load of seq 1 100000000 against slurp
#
# Needs cmake, g++, libbenchmark-dev, python3, GNU time (package time),
# coreutils (wc, shuf, seq) and gnuplot (gnuplot-nox). Each measurement runs
# in a scratch folder holding config.txt; the tool reads nothing else there.
# The tool and its baseline run in turn; wall times are medians, peak memory
# the largest resident size.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

quick=0
load_only=0
[ "${1:-}" = "--quick" ] && quick=1
[ "${1:-}" = "--load" ] && load_only=1
work=${CARDSET_BENCH_WORK:-$root/build/perf-work/compare}
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

if [ "$quick" -eq 1 ]; then
  runs=1; big_runs=1; load_sizes="100000 1000000"; words_lines=100000
  write_lines=100000; shuf_lines=1000000; walk_filter='walk/p_0/1000/700$'
else
  runs=5; big_runs=5; load_sizes="100000 1000000 10000000 100000000"; words_lines=5000000
  write_lines=1000000; shuf_lines=10000000; walk_filter='walk/p_0/10000/7000$'
fi
# The biggest deck is loaded in three rounds of big_runs runs each, so that
# the spread between rounds shows how steady the figure is.
load_rounds=3
[ "$quick" -eq 1 ] && load_rounds=1
# Lines of 2047 bytes for the second write figure.
long_lines=$([ "$quick" -eq 1 ] && echo 10000 || echo 100000)
if [ "$load_only" -eq 1 ]; then
  load_sizes=100000000; write_lines=; shuf_lines=
fi

echo "== building (build/perf: the tool, Release; build/bench: benchmarks)"
[ -f build/perf/CMakeCache.txt ] || cmake -S . -B build/perf -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/perf --target cardset -j"$(nproc)" >/dev/null
cmake --preset bench >/dev/null
cmake --build build/bench -j"$(nproc)" >/dev/null
# CARDSET_BENCH_TOOL measures another build of the tool against the same baselines.
tool=${CARDSET_BENCH_TOOL:-$root/build/perf/src/cardset}
measure="python3 $root/bench/measure.py"

echo "== machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "== generating decks in $work"
mkdir -p "$work/decks"
for n in $load_sizes ${write_lines:-} ${shuf_lines:-}; do
  [ -f "$work/decks/seq_$n.txt" ] || seq 1 "$n" >"$work/decks/seq_$n.txt"
done
[ "$load_only" -eq 1 ] || python3 - "$words_lines" "$work/decks/words.txt" <<'PY'
import random, sys
words = ("apple pear plum quince cherry fig damson medlar sloe rowan elder haw "
         "bramble bilberry cloudberry lingonberry gooseberry whitecurrant").split()
rng = random.Random(1)
with open(sys.argv[2], "w") as out:
    out.writelines(" ".join(rng.choices(words, k=rng.randint(3, 12))) + "\n"
                   for _ in range(int(sys.argv[1])))
PY

# scratch NAME DECK SETTINGS...: a folder holding config.txt for one measurement.
scratch() {
  local dir=$work/run/$1
  mkdir -p "$dir"
  echo "$2 ${*:3}" >"$dir/config.txt"
  echo "$dir"
}

results=$work/results.txt
: >"$results"
# row FIGURE TOOL_RESULT BASELINE_NAME BASELINE_RESULT TARGET
row() { echo "$1|$2|$3|$4|$5" >>"$results"; }

echo "== load: tool with set_count 0 against slurp (one block, read whole, LFs counted), warm cache"
slurp=$root/build/bench/bench/cardset_slurp
spread=$work/load_spread.txt
: >"$spread"
plot_data=$work/load.dat
: >"$plot_data"
for n in $load_sizes; do
  deck=$work/decks/seq_$n.txt
  cat "$deck" >/dev/null
  dir=$(scratch "load_$n" "$deck" 0.5 0 0)
  r=$([ "$n" -ge 10000000 ] && echo "$big_runs" || echo "$runs")
  rounds=$([ "$n" -ge 100000000 ] && echo "$load_rounds" || echo 1)
  bytes=$(stat -c %s "$deck")
  # Peak memory against the budget: 1.02 x the file + 0.5 bytes a card + 32 MiB.
  budget_kib=$(python3 -c "print(round((1.02 * $bytes + 0.5 * $n + 32 * 2**20) / 1024))")
  : >"$work/rounds.txt"
  for round in $(seq "$rounds"); do
    both=$($measure "$r" "$dir" "$tool" --versus "$slurp" "$deck")
    echo "   seq 1 $n, round $round: tool ${both% * *}, slurp ${both#* * } (median s, peak KiB)"
    echo "$both" >>"$work/rounds.txt"
  done
  # The round of median ratio goes into the table; the spread of the rounds below it.
  both=$(python3 - "$work/rounds.txt" "$budget_kib" "seq 1 $n" "$spread" <<'PY'
import sys
rounds = sorted(([float(x) for x in l.split()] for l in open(sys.argv[1]) if l.strip()),
                key=lambda r: r[0] / r[2])
ratios = [r[0] / r[2] for r in rounds]
peaks = [r[1] / 1024 for r in rounds]
if len(rounds) > 1:
    with open(sys.argv[4], "a") as out:
        out.write(f"load {sys.argv[3]}, {len(rounds)} rounds: {min(ratios):.2f} to "
                  f"{max(ratios):.2f} x slurp (tool {min(r[0] for r in rounds):.3f} to "
                  f"{max(r[0] for r in rounds):.3f} s, slurp {min(r[2] for r in rounds):.3f} to "
                  f"{max(r[2] for r in rounds):.3f} s); peak {min(peaks):.0f} to {max(peaks):.0f} "
                  f"MiB, budget {int(sys.argv[2]) / 1024:.0f} MiB\n")
m = rounds[len(rounds) // 2]
print(f"{m[0]:.4f} {max(r[1] for r in rounds):.0f} {m[2]:.4f} {m[3]:.0f}")
PY
)
  got=${both% * *}; base=${both#* * }
  row "load seq 1 $n" "$got" "slurp" "$base" 1.2
  row "load seq 1 $n: peak memory" "0 ${got#* }" "budget" "0 $budget_kib" 1
  echo "$n ${got% *} $(python3 -c "print(${got#* } / 1024)") ${base% *}" >>"$plot_data"
done
if [ "$load_only" -eq 1 ]; then
  cat "$spread"
  exit 0
fi
deck=$work/decks/words.txt
cat "$deck" >/dev/null
dir=$(scratch load_words "$deck" 0.5 0 0)
both=$($measure "$big_runs" "$dir" "$tool" --versus "$slurp" "$deck")
got=${both% * *}; base=${both#* * }
row "load words, $words_lines lines" "$got" "slurp" "$base" 1.2

echo "== walk: deal_set and the batched walk alone against deal_set_one_step at draw_probability 0 (Google Benchmark)"
python3 - "$work/walk.json" "$results" <<PY
import json, subprocess, sys
subprocess.run(["$root/build/bench/bench/cardset_bench_walk", "--benchmark_filter=$walk_filter",
                "--benchmark_repetitions=$big_runs", "--benchmark_report_aggregates_only=true",
                "--benchmark_format=json", "--benchmark_out=" + sys.argv[1]],
               check=True, stdout=subprocess.DEVNULL)
times = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name", "median") == "median" or "aggregate_name" not in b:
        times[b["name"].split("/")[0]] = b["real_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[b["time_unit"]]
shape = "$walk_filter".split("/", 2)[2].rstrip("$").replace("/", " cards, set of ")
with open(sys.argv[2], "a") as out:
    out.write(f"walk p=0, deck {shape} (in process)|{times['fast_walk']:.8f} 0|deal_set_one_step|"
              f"{times['one_step_walk']:.8f} 0|0.2\n")
    out.write(f"batched walk alone, p=0, deck {shape} (in process)|{times['batched_walk']:.8f} 0|"
              f"deal_set_one_step|{times['one_step_walk']:.8f} 0|0.2\n")
PY

walk_cards=$((write_lines * 7 / 10))
echo "== walk in the tool: one set of $walk_cards from $write_lines lines at draw_probability 0 against the same set at 1"
deck=$work/decks/seq_$write_lines.txt
cat "$deck" >/dev/null
dir=$(scratch walk_p0 "$deck" 0 "$walk_cards" 1)
dir_p1=$(scratch walk_p1 "$deck" 1 "$walk_cards" 1)
both=$($measure "$runs" "$dir" "$tool" --versus env -C "$dir_p1" "$tool")
got=${both% * *}; base=${both#* * }
row "one set of $walk_cards from $write_lines lines, p=0" "$got" "the same at p=1" "$base" 1.5

echo "== writing: $write_lines and $long_lines long drawn lines against one write(2) per line (both include loading)"
deck=$work/decks/seq_$write_lines.txt
dir=$(scratch write "$deck" 1 "$write_lines" 1)
both=$($measure "$runs" "$dir" "$tool" --versus "$root/build/bench/bench/cardset_write_baseline" "$deck" baseline.qzt "$write_lines")
got=${both% * *}; base=${both#* * }
cmp -s "$dir/cardset_1.qzt" "$dir/baseline.qzt" || { echo "the set file differs from the baseline's bytes" >&2; exit 1; }
row "write $write_lines lines, p=1" "$got" "write(2) loop" "$base" 1.2
# Lines of 2047 bytes, the longest: the most a drawn card's text is looked for.
deck=$work/decks/long_$long_lines.txt
python3 -c "import sys; sys.stdout.writelines(f'{i:010d}' + 'x' * 2037 + '\n' for i in range($long_lines))" >"$deck"
dir=$(scratch write_long "$deck" 1 "$long_lines" 1)
both=$($measure "$runs" "$dir" "$tool" --versus "$root/build/bench/bench/cardset_write_baseline" "$deck" baseline.qzt "$long_lines")
got=${both% * *}; base=${both#* * }
cmp -s "$dir/cardset_1.qzt" "$dir/baseline.qzt" || { echo "the set file differs from the baseline's bytes" >&2; exit 1; }
row "write $long_lines lines of 2047 bytes, p=1" "$got" "write(2) loop" "$base" 1.2

echo "== against shuf: 20 sets of 1000 at draw_probability 0.5 against 20 runs of shuf -n 1000"
deck=$work/decks/seq_$shuf_lines.txt
cat "$deck" >/dev/null
dir=$(scratch shuf "$deck" 0.5 1000 20)
both=$($measure "$runs" "$dir" "$tool" --versus bash -c "for i in \$(seq 20); do shuf -n 1000 '$deck' >/dev/null; done")
got=${both% * *}; base=${both#* * }
row "20 sets of 1000 from $shuf_lines lines" "$got" "20 x shuf -n 1000" "$base" 0.1

echo
python3 - "$results" <<'PY'
import sys
# Three decimals, or three significant digits below 0.01.
small = lambda x: f"{x:.3f}" if x >= 0.01 or x == 0 else f"{x:.2e}"
print("| figure | tool s | tool MiB | baseline | baseline s | baseline MiB | ratio | target | holds |")
print("|---|---:|---:|---|---:|---:|---:|---:|---|")
for line in open(sys.argv[1]):
    figure, tool, name, base, target = line.rstrip("\n").split("|")
    (t_s, t_k), (b_s, b_k) = (map(float, tool.split()), map(float, base.split()))
    if "peak memory" in figure:
        ratio = t_k / b_k
        cells = ["", f"{t_k / 1024:.0f}", name, "", f"{b_k / 1024:.0f}"]
    else:
        ratio = t_s / b_s
        mib = lambda k: f"{k / 1024:.1f}" if k else ""
        cells = [small(t_s), mib(t_k), name, small(b_s), mib(b_k)]
    holds = "yes" if ratio <= float(target) else "NO"
    print(f"| {figure} | " + " | ".join(cells) + f" | {small(ratio)} | {target} | {holds} |")
PY
cat "$spread"

plot=$root/docs/performance.png
[ "$quick" -eq 1 ] && plot=$work/performance.png
gnuplot <<GP
set terminal png size 900,560 noenhanced
set output '$plot'
set title 'Loading seq 1 N with set_count 0 (median wall time, peak memory)'
set logscale xy
set xlabel 'deck size (lines)'
set ylabel 'wall time (s)'
set y2label 'peak memory (MiB)'
set logscale y2
set ytics nomirror
set y2tics
set key top left
set grid
plot '$plot_data' using 1:2 with linespoints title 'cardset load time', \
     '$plot_data' using 1:4 with linespoints title 'slurp time', \
     '$plot_data' using 1:3 axes x1y2 with linespoints title 'cardset peak memory'
GP
echo "plot: $plot"
