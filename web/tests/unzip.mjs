// Reads a zip archive with python's zipfile, which checks every entry's
// CRC-32: a test's independent reader for the archives the page writes.

import { spawnSync } from 'node:child_process';

const reader = `
import sys, zipfile, io, json, base64
archive = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))
bad = archive.testzip()
if bad is not None:
    sys.exit('bad CRC in ' + bad)
out = [[i.filename, i.compress_type, base64.b64encode(archive.read(i)).decode()] for i in archive.infolist()]
sys.stdout.write(json.dumps(out))
`;

// name -> Buffer, in the archive's order; every entry must be stored.
export function unzip(bytes) {
  const run = spawnSync('python3', ['-c', reader], { input: bytes, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`python zipfile: ${run.stderr}`);
  const files = new Map();
  for (const [name, method, data] of JSON.parse(run.stdout)) {
    if (method !== 0) throw new Error(`${name} is compressed (method ${method})`);
    files.set(name, Buffer.from(data, 'base64'));
  }
  return files;
}
