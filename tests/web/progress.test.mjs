// ?autoplay=1 plays level 1 to the win; the progress it stored (level 2, the
// coins earned) is still there after a reload and in a tab opened after the
// first was closed.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, holdAtFirstWin, sharedGame, waitForFacts } from "./support.mjs";

const game = sharedGame();

test("the bot wins level 1 and the stored level and coins survive a reload and a closed tab", async () => {
  // headless: the fixed step, as fast as the page can go; held still at
  // the win, so nothing changes between reading the progress and leaving.
  const { page, problems } = await game.open("?autoplay=1&headless=1", undefined, holdAtFirstWin);
  const start = await waitForFacts(page, (f) => f.progress !== null, { what: "the progress" });
  assert.equal(start.progress.level, 1);
  const won = await waitForFacts(page, (f) => f.progress.level > 1 && f.paused,
    { timeout: 150000, what: "the win" });
  assert.equal(won.state, "Win");
  assert.equal(won.progress.level, 2);
  assert.ok(won.progress.coins > 0, `no coins earned: ${JSON.stringify(won.progress)}`);

  await page.goto(game.site.url);
  await page.waitForFunction(() => window.kickstandFirstFrameMs !== undefined);
  const reloaded = await waitForFacts(page, (f) => f.progress !== null, { what: "the reload" });
  assert.deepEqual(reloaded.progress, won.progress);
  await page.close();

  const { page: again, problems: laterProblems } = await game.open();
  const reopened = await facts(again);
  assert.deepEqual(reopened.progress, won.progress);
  assert.deepEqual([...problems, ...laterProblems], []);
});
