// Runs a WASI command module under node, as a cross-compiling emulator runs
// a foreign program: arguments follow the module's path, the exit status is
// the module's, and the working folder is the module's file system.
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const [module_path, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [module_path, ...args],
  env: process.env,
  preopens: { '.': process.cwd() },
  returnOnExit: true,
});
// Each WASI call goes through a function of ours: node 20's own, called
// straight from a module whose memory has grown, leaves node's heap broken
// (a segmentation fault as the process ends, after every test passed).
const imports = wasi.getImportObject();
for (const [name, call] of Object.entries(imports.wasi_snapshot_preview1)) {
  imports.wasi_snapshot_preview1[name] = (...args) => call(...args);
}
const module = await WebAssembly.compile(await readFile(module_path));
const instance = await WebAssembly.instantiate(module, imports);
process.exitCode = wasi.start(instance);
