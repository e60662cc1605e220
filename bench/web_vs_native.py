#!/usr/bin/env python3
"""The WebAssembly core under node against the native build, in CPU time.

  bench/web_vs_native.py --native build/default/tests/cardset_fixed_tick \
                         --module build/web/cardset_simd128.wasm [--lines 1000000] [--runs 5]

Deals 20 sets of 1000 at draw probability 0.001 from a deck of --lines lines
(seq 1 N), the native entry and node in turn, each run several times.
Prints each side's best and spread of CPU time (user + system, the whole
process: node's start and the module's compilation included), the run alone
for the module, the run alone on its own thread (on Linux: without the
engine's threads, which compile the module's busy functions anew and collect
garbage meanwhile), and the ratios. The goal is a module at most 1.5 times
the native CPU time for the run alone (build/web/cardset.wasm is the module
without SIMD, for comparison).
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile


def child_cpu_seconds(command, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, done.stdout.decode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--lines", type=int, default=1000000)
    parser.add_argument("--tick", type=int, default=20261212)
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        deck, run_dir = os.path.join(work, "deck"), os.path.join(work, "run")
        os.mkdir(deck)
        with open(os.path.join(deck, "seq.txt"), "w") as f:
            for start in range(1, args.lines + 1, 1000000):
                f.write("".join(f"{i}\n" for i in range(start, min(args.lines, start + 999999) + 1)))
        with open(os.path.join(deck, "config.txt"), "w") as f:
            f.write("seq.txt 0.001 1000 20\n")
        native, module, module_run, module_thread, memory = [], [], [], [], 0
        for _ in range(args.runs):
            for side in ("native", "module"):
                subprocess.run(["rm", "-rf", run_dir], check=True)
                subprocess.run(["cp", "-r", deck, run_dir], check=True)
                if side == "native":
                    cpu, _ = child_cpu_seconds([os.path.abspath(args.native), str(args.tick)], run_dir)
                    native.append(cpu)
                else:
                    cpu, out = child_cpu_seconds(
                        ["node", os.path.join(here, "web_run.mjs"), os.path.abspath(args.module), run_dir,
                         str(args.tick)], work)
                    module.append(cpu)
                    fields = out.split()
                    module_run.append(float(fields[1]) / 1000)
                    module_thread.append(float(fields[3]) / 1000)
                    memory = int(fields[5])

    def show(name, times):
        best = min(times)
        print(f"{name:<34} best {best * 1000:8.1f} ms   spread {(max(times) - best) * 1000:7.1f} ms")
        return best

    print(f"{args.lines}-line deck, 0.001, 20 sets of 1000; {args.runs} runs each, in turn (CPU time)")
    n = show("native cardset_fixed_tick", native)
    m = show("module under node, whole process", module)
    r = show("module under node, the run alone", module_run)
    ratios = f"ratio, whole process: {m / n:.2f}x   the run alone: {r / n:.2f}x"
    if min(module_thread) >= 0:
        t = show("  the same, on its own thread", module_thread)
        ratios += f"   on its own thread: {t / n:.2f}x"
    print(ratios + "   (goal for the run alone: at most 1.5x)")
    print(f"module memory after the run: {memory / 1e6:.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
