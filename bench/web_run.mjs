// One run of the WebAssembly core under node, in a folder, as the native
// cardset_fixed_tick runs: node bench/web_run.mjs MODULE FOLDER TICK. Prints
// the CPU milliseconds of the run itself (without node's start and the
// module's compilation), the same on the run's own thread alone (where the
// system tells it, else -1), and the module's memory. Used by
// web_vs_native.py.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { bytes_source, open_cardset } from '../web/src/cardset_core.js';

// The CPU nanoseconds of the calling thread so far (Linux); null elsewhere.
// The process's time also counts the engine's own threads, which compile the
// module's busy functions anew and collect garbage while the run goes on.
function thread_cpu_ns() {
  try {
    return Number(readFileSync('/proc/thread-self/schedstat', 'latin1').split(' ')[0]);
  } catch {
    return null;
  }
}

const [module_path, folder, tick] = process.argv.slice(2);
const core = await open_cardset(readFileSync(module_path));
const files = readdirSync(folder).map((name) => ({ name, source: bytes_source(readFileSync(join(folder, name))) }));
const thread_before = thread_cpu_ns();
const before = process.cpuUsage();
const result = await core.run({ files, tick: Number(tick) });
const used = process.cpuUsage(before);
const thread_after = thread_cpu_ns();
if (result.cause !== 'none') {
  console.error(`the run failed: ${result.cause}`);
  process.exit(1);
}
const thread_ms = thread_before === null ? -1 : (thread_after - thread_before) / 1e6;
console.log(
  `run_cpu_ms ${((used.user + used.system) / 1000).toFixed(1)} thread_cpu_ms ${thread_ms.toFixed(1)} ` +
    `memory_bytes ${result.memory_bytes}`,
);
