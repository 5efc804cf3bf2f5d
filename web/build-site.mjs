// Lays out the browser build's site in the dist folder once the game is
// linked: the page and the manifest copied, the two icons drawn, and the
// service worker written with the build's version (a hash of every file it
// caches) and its file list.
//
//     node web/build-site.mjs <web folder> <dist folder>
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [webDir, distDir] = process.argv.slice(2);
if (!webDir || !distDir) {
  console.error("usage: node build-site.mjs <web folder> <dist folder>");
  process.exit(2);
}

// ---- The icon: a bicycle on its kickstand, drawn as distances to shapes so
// that every edge is smooth at any size.
const NIGHT = [0x1d, 0x2b, 0x3a];
const WHEEL = [0xf2, 0xef, 0xe6];
const FRAME = [0xf2, 0xb2, 0x33];

function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Shapes in a unit square (y down), each with the colour it paints.
const WHEELS = [[0.28, 0.62], [0.72, 0.62]];
const WHEEL_RADIUS = 0.17;
const FRAME_LINES = [
  [0.28, 0.62, 0.45, 0.40], [0.45, 0.40, 0.68, 0.40], [0.68, 0.40, 0.72, 0.62],
  [0.45, 0.40, 0.52, 0.62], [0.52, 0.62, 0.28, 0.62], [0.52, 0.62, 0.68, 0.40],
  [0.45, 0.40, 0.42, 0.32], [0.37, 0.32, 0.48, 0.32], [0.68, 0.40, 0.66, 0.30],
  [0.66, 0.30, 0.73, 0.28],
];
const KICKSTAND = [0.52, 0.62, 0.45, 0.84];

function coverage(distance, halfWidth, pixel) {
  return Math.max(0, Math.min(1, (halfWidth - distance) / pixel + 0.5));
}

function drawIcon(size) {
  const pixel = 1 / size;
  const rgba = Buffer.alloc(size * size * 4);
  const corner = 0.18;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const px = (x + 0.5) * pixel;
      const py = (y + 0.5) * pixel;
      let colour = NIGHT.slice();
      const paint = (over, amount) => {
        colour = colour.map((c, i) => c + (over[i] - c) * amount);
      };
      for (const [cx, cy] of WHEELS) {
        paint(WHEEL, coverage(Math.abs(Math.hypot(px - cx, py - cy) - WHEEL_RADIUS), 0.028, pixel));
        paint(WHEEL, coverage(Math.hypot(px - cx, py - cy), 0.025, pixel));
      }
      for (const line of FRAME_LINES) {
        paint(FRAME, coverage(segmentDistance(px, py, ...line), 0.022, pixel));
      }
      paint(WHEEL, coverage(segmentDistance(px, py, ...KICKSTAND), 0.018, pixel));
      // Rounded corners: transparent outside, so the home screen's own mask
      // or none looks right.
      const qx = Math.max(Math.abs(px - 0.5) - (0.5 - corner), 0);
      const qy = Math.max(Math.abs(py - 0.5) - (0.5 - corner), 0);
      const alpha = coverage(Math.hypot(qx, qy), corner, pixel);
      const at = (y * size + x) * 4;
      rgba[at] = Math.round(colour[0]);
      rgba[at + 1] = Math.round(colour[1]);
      rgba[at + 2] = Math.round(colour[2]);
      rgba[at + 3] = Math.round(alpha * 255);
    }
  }
  return encodePng(size, size, rgba);
}

// ---- PNG: one IDAT of unfiltered rows.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// ---- The site.
for (const file of ["index.html", "manifest.webmanifest"]) {
  copyFileSync(join(webDir, file), join(distDir, file));
}
for (const size of [192, 512]) {
  writeFileSync(join(distDir, `icon-${size}.png`), drawIcon(size));
}

const cached = ["index.html", "manifest.webmanifest", "kickstand.js", "kickstand.wasm",
  "kickstand.data", "icon-192.png", "icon-512.png"];
const hash = createHash("sha256");
for (const file of cached) {
  hash.update(file).update(readFileSync(join(distDir, file)));
}
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(webDir, "service-worker.js"), "utf8")
  .replace("__KICKSTAND_VERSION__", version)
  .replace("__KICKSTAND_FILES__", JSON.stringify(["./", ...cached]));
writeFileSync(join(distDir, "service-worker.js"), worker);
writeFileSync(join(distDir, "version.txt"), version + "\n");
