// After a first visit the service worker has the whole build: with the
// server stopped the page still starts; a new build replaces the old cache.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, openGame, startSite, waitForFacts } from "./support.mjs";

let site;
let browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

test("the game starts offline after a first visit", async () => {
  const { page, problems } = await openGame(browser, site.url);
  // The worker is active once it has cached every file of the build.
  const cache = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const kept = await (await caches.open(names[0])).keys();
    return { names, files: kept.map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cache.names.length, 1);
  const version = (await (await fetch(`${site.url}version.txt`)).text()).trim();
  assert.equal(cache.names[0], `kickstand-${version}`);
  for (const file of ["/", "/index.html", "/kickstand.js", "/kickstand.wasm", "/kickstand.data"]) {
    assert.ok(cache.files.includes(file), `${file} is not cached: ${cache.files}`);
  }

  await site.close();
  site = null;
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
