// Whether this engine runs WebAssembly's 128-bit SIMD: a module of one
// function that returns a v128 constant must validate. Asked of the engine,
// not of the browser's name.
const simd_probe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // type: () -> v128
  0x03, 0x02, 0x01, 0x00, // one function of that type
  0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, // its body: v128.const
  ...new Array(16).fill(0),
  0x0b, // end
]);

export function engine_has_simd() {
  try {
    return WebAssembly.validate(simd_probe);
  } catch {
    return false;
  }
}
