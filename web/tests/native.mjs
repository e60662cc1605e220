// The native tool at a fixed tick, for byte comparisons: cardset_fixed_tick
// (named by CARDSET_FIXED_TICK) run in a scratch folder that holds the given
// files. Needs no browser.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// inputs: {name: text or bytes}. Gives the exit status, the report, and every
// file the run leaves besides its inputs, by name in set order.
export function native_folder_run(inputs, tick) {
  const tool = process.env.CARDSET_FIXED_TICK;
  if (!tool) throw new Error('CARDSET_FIXED_TICK names the native cardset_fixed_tick');
  const dir = mkdtempSync(join(tmpdir(), 'cardset-native-'));
  try {
    for (const [name, content] of Object.entries(inputs)) writeFileSync(join(dir, name), content);
    const run = spawnSync(tool, [String(tick)], { cwd: dir, maxBuffer: 1 << 30 });
    if (run.error) throw run.error;
    const files = new Map();
    const outputs = readdirSync(dir).filter((name) => !Object.hasOwn(inputs, name));
    for (const name of outputs.sort((a, b) => a.localeCompare(b, 'en', { numeric: true }))) {
      files.set(name, readFileSync(join(dir, name)));
    }
    return { status: run.status, report: run.stdout, files };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
