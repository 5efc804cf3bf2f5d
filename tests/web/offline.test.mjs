// After a first visit the service worker has the whole build: with the
// server stopped the page still starts; a new build replaces the old cache.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { DIST, ROOT, sharedGame, startSite, waitForFacts } from "./support.mjs";

const game = sharedGame();

test("the game starts offline after a first visit", async () => {
  const { page, problems } = await game.open();
  // The worker is active once it has cached every file of the build.
  const cache = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const kept = await (await caches.open(names[0])).keys();
    return { names, files: kept.map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cache.names.length, 1);
  const version = (await (await fetch(`${game.site.url}version.txt`)).text()).trim();
  assert.equal(cache.names[0], `kickstand-${version}`);
  for (const file of ["/", "/index.html", "/kickstand.js", "/kickstand.wasm", "/kickstand.data"]) {
    assert.ok(cache.files.includes(file), `${file} is not cached: ${cache.files}`);
  }

  await game.site.close();
  // version.txt is not part of the build the worker keeps: only the server
  // had it, and the server is gone.
  const uncached = await page.evaluate(() => fetch("/version.txt", { cache: "no-store" })
    .then((r) => `status ${r.status}`, () => "unreachable"));
  assert.equal(uncached, "unreachable");
  await page.reload();
  await page.waitForFunction(() => window.kickstandFirstFrameMs !== undefined, { timeout: 30000 });
  await waitForFacts(page, (f) => f.state === "Thief", { what: "the thief stage offline" });
  assert.deepEqual(problems.filter((p) => !/Failed to load resource/.test(p)), []);
});

// The cache's names and whether its index.html holds text, once the worker
// that has it is the page's.
function cacheOf(page, text) {
  return page.evaluate(async (marker) => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const index = await (await caches.open(names[names.length - 1])).match("index.html");
    return { names, marked: index ? (await index.text()).includes(marker) : null };
  }, text);
}

test("a new build served replaces the old build's cache", async () => {
  // A copy of the site and of its page sources, so a new build can be laid
  // out as web/build-site.mjs lays out every build.
  const folder = mkdtempSync(join(tmpdir(), "kickstand-site-"));
  const dist = join(folder, "dist");
  const web = join(folder, "web");
  cpSync(DIST, dist, { recursive: true });
  cpSync(join(ROOT, "web"), web, { recursive: true });
  const site = await startSite(dist);
  try {
    const page = await game.browser.newPage();
    await page.goto(site.url);
    const first = (await cacheOf(page, "")).names;
    const oldVersion = readFileSync(join(dist, "version.txt"), "utf8").trim();
    assert.deepEqual(first, [`kickstand-${oldVersion}`]);

    const marker = "<!-- the next build -->";
    appendFileSync(join(web, "index.html"), marker + "\n");
    execFileSync(process.execPath, [join(web, "build-site.mjs"), web, dist]);
    const newVersion = readFileSync(join(dist, "version.txt"), "utf8").trim();
    assert.notEqual(newVersion, oldVersion);

    // The next visit finds the new worker; it keeps the new build whole and
    // only then drops the old cache.
    await page.reload();
    await page.waitForFunction(async (name) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === name;
    }, { timeout: 30000, polling: 200 }, `kickstand-${newVersion}`);
    assert.deepEqual(await cacheOf(page, marker), { names: [`kickstand-${newVersion}`], marked: true });
    await page.close();
  } finally {
    await site.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
