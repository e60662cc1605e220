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
const module = await WebAssembly.compile(await readFile(module_path));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
