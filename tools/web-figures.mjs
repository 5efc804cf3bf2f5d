// Measures the browser build's figures for docs/performance.md (a report,
// not a test): the download compressed, the time from navigation to the
// first game frame in headless Chromium, and the frame time in the same
// level in headless Chromium (SwiftShader's software WebGL) and in the
// desktop binary under Mesa's llvmpipe. Build both first (tools/web-build,
// cmake --build --preset test).
//
//     node tools/web-figures.mjs [desktop binary]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { DIST, SMALL, launchBrowser, sleep, startSite, waitForFacts } from "../tests/web/support.mjs";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..");
const desktop = process.argv[2] || join(ROOT, "build", "test", "kickstand");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The download.
let total = 0;
console.log("| file | bytes | gzip -9 |\n|---|---|---|");
for (const file of ["kickstand.wasm", "kickstand.js", "kickstand.data"]) {
  const bytes = readFileSync(join(DIST, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`| ${file} | ${bytes.length} | ${packed} |`);
}
console.log(`| all three | | ${total} (${(total / 1048576).toFixed(2)} MiB) |\n`);

const site = await startSite();
const browser = await launchBrowser();
try {
  // Navigation to the first frame, each in a fresh profile (no cache, no
  // service worker), at the desktop window's size.
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(site.url);
    await page.waitForFunction(() => window.kickstandFirstFrameMs !== undefined, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.kickstandFirstFrameMs));
    await context.close();
  }
  console.log(`navigation to first frame: median ${median(firsts).toFixed(0)} ms of ` +
    `${firsts.map((t) => t.toFixed(0)).join(", ")}`);

  // Frame time in level 1's thief stage, at 540 x 960.
  const page = await browser.newPage();
  await page.setViewport({ ...SMALL, width: 540, height: 960 });
  await page.goto(`${site.url}?level=1`);
  await waitForFacts(page, (f) => f.state === "Thief" && f.gameTime > 3, { timeout: 60000 });
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (now - times[0] < 5000) {
        requestAnimationFrame(tick);
      } else {
        resolve(times.slice(1).map((t, i) => t - times[i]));
      }
    };
    requestAnimationFrame(tick);
  }));
  console.log(`headless Chromium frame time (540x960, level 1): median ${median(intervals).toFixed(1)} ms, ` +
    `mean ${(intervals.reduce((a, b) => a + b, 0) / intervals.length).toFixed(1)} ms over ${intervals.length} frames`);
} finally {
  await browser.close();
  await site.close();
}

// The desktop binary in its 540 x 960 window on SDL's offscreen driver under
// llvmpipe, drawing every frame (a --screenshot run draws only its last):
// the cost of 300 more frames of the same level, so start-up is left out.
const data = mkdtempSync(join(tmpdir(), "kickstand-figures-"));
const run = (frames) => {
  const start = process.hrtime.bigint();
  execFileSync(desktop, ["--level", "1", "--frames", String(frames), "--data-dir", data],
    { stdio: "ignore", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  return Number(process.hrtime.bigint() - start) / 1e6;
};
const desktopFrames = [];
for (let i = 0; i < 3; ++i) {
  desktopFrames.push((run(420) - run(120)) / 300);
}
rmSync(data, { recursive: true, force: true });
console.log(`desktop binary frame time (llvmpipe, 540x960, level 1): median ${median(desktopFrames).toFixed(1)} ms ` +
  `of ${desktopFrames.map((t) => t.toFixed(1)).join(", ")}`);
