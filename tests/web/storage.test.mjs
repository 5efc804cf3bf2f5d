// A browser that refuses to store (storage full, or turned off) costs no
// progress: the refusal is reported once, the store tries again every frame,
// and the first write the browser takes holds everything.
import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedGame, sleep, waitForFacts } from "./support.mjs";

const game = sharedGame();

test("a refused write is reported once and written when the browser takes it", async () => {
  const { page, problems } = await game.open("", undefined, () => {
    const setItem = Storage.prototype.setItem;
    window.kickstandRefusals = 0;
    Storage.prototype.setItem = function (key, value) {
      if (window.kickstandRefusals !== null) {
        ++window.kickstandRefusals;
        throw new DOMException("the quota is used up", "QuotaExceededError");
      }
      return setItem.call(this, key, value);
    };
  });
  const playing = await waitForFacts(page, (f) => f.state === "Thief", { what: "the thief stage" });
  await waitForFacts(page, (f) => f.frame > playing.frame + 10, { what: "ten more frames" });
  const refusals = await page.evaluate(() => window.kickstandRefusals);
  assert.ok(refusals >= 2, `the store tried ${refusals} times while refused`);
  assert.equal(problems.length, 1, `not one report: ${JSON.stringify(problems)}`);
  assert.match(problems[0], /could not be saved.*QuotaExceededError/);

  await page.evaluate(() => { window.kickstandRefusals = null; });
  await sleep(500);
  const stored = await page.evaluate(() => localStorage.getItem("kickstand:/kickstand/prefs.json"));
  assert.ok(stored, "nothing was stored once the browser took writes again");
  assert.equal(JSON.parse(stored).values.LevelCount, 2, stored);
  assert.equal(problems.length, 1, `reported again: ${JSON.stringify(problems)}`);
});
