// The page loads with no console error and draws the thief stage: the
// street and the interface both differ from the camera's clear colour.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { facts, launchBrowser, openGame, readPixels, sleep, startSite, waitForFacts } from "./support.mjs";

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

function differs(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 24;
}

test("the page starts the game, draws the street and the interface, and logs no error", async () => {
  const { page, problems } = await openGame(browser, site.url);
  const shown = await waitForFacts(page, (f) => f.state === "Thief" && f.thief !== null,
    { what: "the thief stage" });
  const frame = shown.frame;
  await waitForFacts(page, (f) => f.frame >= frame + 5, { what: "five more frames" });
  const now = await facts(page);
  assert.ok(Array.isArray(now.clearColor), `no main camera: ${JSON.stringify(now)}`);

  const pixels = await readPixels(page);
  // The street: the lower middle of the screen, around the thief.
  const street = pixels.within([0.2, 0.55, 0.8, 0.9]);
  const streetDrawn = street.filter((p) => differs(p, now.clearColor)).length / street.length;
  assert.ok(streetDrawn > 0.95, `only ${(100 * streetDrawn).toFixed(1)}% of the street is drawn`);
  // The interface: the coin counter at the top left, its coin a strong yellow.
  const counter = pixels.within([0.0, 0.0, 0.4, 0.08]);
  const coin = counter.filter(([r, g, b]) => r > 200 && g > 150 && b < 90);
  assert.ok(coin.length >= 3, `no coin drawn in the counter (${coin.length} yellow samples)`);

  await sleep(300);
  assert.deepEqual(problems, []);
});
