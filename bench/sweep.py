#!/usr/bin/env python3
"""Times the tool over a sweep of decks, draw probabilities and set sizes,
each run against the same run at probability 1 (which draws the same number
of lines, walking in order), in turn, best of three each, and prints the
table, the ratios and the worst cell. A cell within 20 ms of its baseline
counts as even.

  bench/sweep.py [--tool PATH] [--runs N] [--largest N] [--work DIR]
                 [--only grid|front] [--clock wall|cpu] [--markdown FILE]
                 [--plot FILE.png]

--clock cpu times each run by its processor time (user and system) instead
of the wall clock: on a shared machine a run's wall time swings by more than
the cells of many sets differ, its processor time far less. --markdown
writes the table's rows as Markdown; --plot draws each cell's
ratio with gnuplot, which it needs (docs/sweep.png). --only grid or
--only front times one part: the grid of decks, probabilities and set
sizes, or the runs of many sets over a partly dealt front.

Decks are `seq 1 N` in a scratch folder; the tool runs there with
config.txt and nothing else read.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROBABILITIES = ["0", "0.0003", "0.0006", "0.002", "0.02", "0.3"]
# About the passing walk's last probability (0.005) and above it, up to
# those at which most batches hold a passing value: many sets of a
# two-thousandth of the deck, which together deal half or three quarters of
# it before a recycle, walk over a front that earlier sets have left partly
# dealt.
FRONT_PROBABILITIES = ["0.004", "0.01", "0.02", "0.05"]
EVEN_WITHIN = 0.020


def grid_cells(largest):
    for n in (10_000, 1_000_000, 10_000_000):
        if n > largest:
            continue
        shapes = [(n // 1000, 200), (3 * n // 10, 1)]
        if n <= 1_000_000:
            shapes += [(7 * n // 10, 1), (n, 1)]
        for p in PROBABILITIES:
            for per_set, sets in shapes:
                yield n, p, per_set, sets
    if largest >= 327_680:
        yield 327_680, "0.486663", 327_675, 1
    if largest >= 1_000_000:
        yield 1_000_000, "0.05", 999_990, 1


def front_cells(largest):
    for n in (1_000_000, 4_000_000, 4_194_304):
        if n > largest:
            continue
        for p in FRONT_PROBABILITIES:
            for sets in (1000, 1500):  # half and three quarters of the deck
                yield n, p, n // 2000, sets


def cells(largest, only=None):
    if only != "front":
        yield from grid_cells(largest)
    if only != "grid":
        yield from front_cells(largest)


def timed(tool, folder, clock):
    """The run's wall time, or its processor time (user and system), in s."""
    started = time.perf_counter()
    child = subprocess.Popen([tool], cwd=folder, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - started
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"sweep: {tool} ended with status {child.returncode} in {folder}")
    return usage.ru_utime + usage.ru_stime if clock == "cpu" else elapsed


def write_markdown(rows, path):
    with open(path, "w") as out:
        out.write("| deck (`seq 1 N`) | draw probability | cards per set × sets | time s | at p = 1 | ratio |\n")
        out.write("|---:|---:|---:|---:|---:|---:|\n")
        for n, p, per_set, sets, t, base, ratio in rows:
            even = " (even)" if t - base <= EVEN_WITHIN else ""
            out.write(f"| {n:,} | {p} | {per_set:,} × {sets} | {t:.3f} | {base:.3f} | {ratio:.2f}{even} |\n")


def plot(rows, path, work, runs):
    # One line per deck and set shape across the probabilities, each at its
    # place among all the sweep's probabilities; the two cells of their own
    # as points at their probability's place.
    axis = sorted(set(PROBABILITIES) | set(FRONT_PROBABILITIES), key=float)
    series = {}
    extra = []
    for n, p, per_set, sets, _, _, ratio in rows:
        if p in axis:
            label = f"{n:,} lines, {per_set:,} x {sets}"
            series.setdefault(label, []).append((axis.index(p), ratio))
        else:
            extra.append((f"{n:,} lines at {p}, {per_set:,} x {sets}", ratio))
    data = os.path.join(work, "sweep.dat")
    with open(data, "w") as out:
        for label, points in series.items():
            out.write(f'"{label}"\n')
            for x, ratio in points:
                out.write(f"{x} {ratio:.3f}\n")
            out.write("\n\n")
        for label, ratio in extra:
            out.write(f'"{label}"\n{len(axis) - 0.5} {ratio:.3f}\n\n\n')
    tics = ", ".join(f'"{p}" {i}' for i, p in enumerate(axis))
    count = len(series) + len(extra)
    script = f"""set terminal png size 1200,640 noenhanced
set output '{path}'
set title 'Each cell against the same run at probability 1 (best of {runs}, in turn; 1.3 is the goal)'
set xlabel 'draw probability'
set ylabel 'time / time at p = 1'
set xtics ({tics}, "other" {len(axis) - 0.5})
set xrange [-0.3:{len(axis) - 0.2}]
set yrange [0.9:1.5]
set key outside right top font ",8"
set grid
plot for [i=0:{count - 1}] '{data}' index i using 1:2 with linespoints title columnheader(1), \\
     1.3 with lines dashtype 2 linecolor 'red' title 'goal'
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    print(f"plot: {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", default="build/perf/src/cardset")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--largest", type=int, default=10_000_000, help="largest deck to sweep")
    parser.add_argument("--work", default=None)
    parser.add_argument("--only", choices=["grid", "front"], default=None,
                        help="time one part of the sweep")
    parser.add_argument("--markdown", default=None, help="write the table as Markdown rows here")
    parser.add_argument("--plot", default=None, help="draw the ratios into this PNG (gnuplot)")
    parser.add_argument("--clock", choices=["wall", "cpu"], default="wall",
                        help="time each run by the wall clock or by its processor time")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    work = args.work or tempfile.mkdtemp(prefix="cardset-sweep-")
    os.makedirs(work, exist_ok=True)
    try:
        rows = []
        worst = None
        print(f"{'deck':>10} {'p':>9} {'per set':>9} {'sets':>5} {'time s':>8} {'at p=1':>8} {'ratio':>6}")
        for n, p, per_set, sets in cells(args.largest, args.only):
            deck = os.path.join(work, f"seq_{n}.txt")
            if not os.path.exists(deck):
                with open(deck, "w") as out:
                    out.writelines(f"{i}\n" for i in range(1, n + 1))
            folders = []
            for probability in (p, "1"):
                folder = os.path.join(work, f"run_{n}_{probability}_{per_set}_{sets}")
                os.makedirs(folder, exist_ok=True)
                with open(os.path.join(folder, "config.txt"), "w") as config:
                    config.write(f"{deck} {probability} {per_set} {sets}\n")
                folders.append(folder)
            best = [float("inf"), float("inf")]
            for _ in range(args.runs):
                for k, folder in enumerate(folders):
                    best[k] = min(best[k], timed(tool, folder, args.clock))
            for folder in folders:
                shutil.rmtree(folder)
            even = best[0] - best[1] <= EVEN_WITHIN
            ratio = 1.0 if even else best[0] / best[1]
            mark = " (even)" if even and best[0] > best[1] else ""
            print(f"{n:>10} {p:>9} {per_set:>9} {sets:>5} {best[0]:>8.3f} {best[1]:>8.3f} {ratio:>6.2f}{mark}",
                  flush=True)
            rows.append((n, p, per_set, sets, best[0], best[1], ratio))
            if worst is None or ratio > worst[-1]:
                worst = rows[-1]
        n, p, per_set, sets, t, base, ratio = worst
        print(f"worst cell: deck {n}, p {p}, {per_set} per set x {sets}: {t:.3f} s against {base:.3f} s, {ratio:.2f}x")
        if args.markdown:
            write_markdown(rows, args.markdown)
        if args.plot:
            plot(rows, args.plot, work, args.runs)
    finally:
        if args.work is None:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
