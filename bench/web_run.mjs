// One run of the WebAssembly core under node, in a folder, as the native
// cardset_fixed_tick runs: node bench/web_run.mjs MODULE FOLDER TICK. Prints
// the CPU milliseconds of the run itself (without node's start and the
// module's compilation) and the module's memory. Used by web_vs_native.py.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import process from 'node:process';
import { bytes_source, open_cardset } from '../web/src/cardset_core.js';

const [module_path, folder, tick] = process.argv.slice(2);
const core = await open_cardset(readFileSync(module_path));
const files = readdirSync(folder).map((name) => ({ name, source: bytes_source(readFileSync(join(folder, name))) }));
const before = process.cpuUsage();
const result = await core.run({ files, tick: Number(tick) });
const used = process.cpuUsage(before);
if (result.cause !== 'none') {
  console.error(`the run failed: ${result.cause}`);
  process.exit(1);
}
console.log(`run_cpu_ms ${((used.user + used.system) / 1000).toFixed(1)} memory_bytes ${result.memory_bytes}`);
