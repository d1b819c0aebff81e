// FNV-1a (64-bit) over the red, green and blue bytes of RGBA pixels: the hash the renderer's
// own test records for the desktop's pictures. Done in four 16-bit limbs, exact and quick.
export function pictureHash(rgba) {
  // 0xcbf29ce484222325, lowest limb first
  let h0 = 0x2325;
  let h1 = 0x8422;
  let h2 = 0x9ce4;
  let h3 = 0xcbf2;
  for (let i = 0; i < rgba.length; i += 4) {
    for (let k = 0; k < 3; k++) {
      h0 ^= rgba[i + k];
      // h * 0x100000001b3 = h * 0x1b3 + h * 2^40, modulo 2^64
      const a0 = h0 * 0x1b3;
      const a1 = h1 * 0x1b3 + (a0 >>> 16);
      const a2 = h2 * 0x1b3 + (a1 >>> 16) + ((h0 & 0xff) << 8);
      const a3 = h3 * 0x1b3 + (a2 >>> 16) + (h0 >>> 8) + ((h1 & 0xff) << 8);
      h0 = a0 & 0xffff;
      h1 = a1 & 0xffff;
      h2 = a2 & 0xffff;
      h3 = a3 & 0xffff;
    }
  }
  const hex = [h3, h2, h1, h0].map((limb) => limb.toString(16).padStart(4, '0')).join('');
  return hex.replace(/^0+(?=.)/, '');
}
