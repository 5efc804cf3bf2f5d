// The page loads with no console error and draws the thief stage: the
// street and the interface both differ from the camera's clear colour. A
// lost WebGL context is said on the page and, once the browser gives it
// back, the game draws and plays on.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, readPixels, sharedGame, sleep, waitForFacts } from "./support.mjs";

const game = sharedGame();

function differs(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 24;
}

// The share of the street (the lower middle, around the thief) drawn in
// something other than the clear colour.
async function streetDrawn(page, clearColor) {
  const street = (await readPixels(page)).within([0.2, 0.55, 0.8, 0.9]);
  return street.filter((p) => differs(p, clearColor)).length / street.length;
}

test("the page starts the game, draws the street and the interface, and logs no error", async () => {
  const { page, problems } = await game.open();
  const shown = await waitForFacts(page, (f) => f.state === "Thief" && f.thief !== null,
    { what: "the thief stage" });
  const frame = shown.frame;
  await waitForFacts(page, (f) => f.frame >= frame + 5, { what: "five more frames" });
  const now = await facts(page);
  assert.ok(Array.isArray(now.clearColor), `no main camera: ${JSON.stringify(now)}`);

  const drawn = await streetDrawn(page, now.clearColor);
  assert.ok(drawn > 0.95, `only ${(100 * drawn).toFixed(1)}% of the street is drawn`);
  // The interface: the coin counter at the top left, its coin a strong yellow.
  const counter = (await readPixels(page)).within([0.0, 0.0, 0.4, 0.08]);
  const coin = counter.filter(([r, g, b]) => r > 200 && g > 150 && b < 90);
  assert.ok(coin.length >= 3, `no coin drawn in the counter (${coin.length} yellow samples)`);

  await sleep(300);
  assert.deepEqual(problems, []);
});

test("a lost WebGL context is reported, and the game draws again once it is restored", async () => {
  const { page, problems } = await game.open();
  const playing = await waitForFacts(page, (f) => f.state === "Thief" && f.frame > 10,
    { what: "the thief stage" });
  const status = () => page.$eval("#status", (e) => (e.style.display === "none" ? "" : e.textContent));

  await page.evaluate(() => {
    window.kickstandLoseContext = document.getElementById("canvas").getContext("webgl2")
      .getExtension("WEBGL_lose_context");
    window.kickstandLoseContext.loseContext();
  });
  await page.waitForFunction(() => document.getElementById("status").style.display === "block");
  assert.match(await status(), /graphics were lost/);
  const lost = await facts(page);
  await sleep(500);
  assert.equal((await facts(page)).frame, lost.frame, "the game stepped without its graphics");

  await page.evaluate(() => window.kickstandLoseContext.restoreContext());
  await waitForFacts(page, (f) => f.frame > lost.frame + 5, { what: "frames after the restore" });
  assert.equal(await status(), "");
  const drawn = await streetDrawn(page, playing.clearColor);
  assert.ok(drawn > 0.95, `only ${(100 * drawn).toFixed(1)}% of the street is drawn after the restore`);
  assert.deepEqual(problems, []);
});
