// A hidden page pauses the game as a minimised desktop window does: game
// time stands and the pause screen shows, and it stays up when the page is
// shown again until the player taps Resume. Escape opens the same screen,
// and a second Escape does not quit: a page cannot.
import assert from "node:assert/strict";
import { test } from "node:test";
import { clickCanvas, facts, setHidden, sharedGame, sleep, waitForFacts } from "./support.mjs";

const game = sharedGame();

// Taps the pause screen's Resume and waits for game time to run again.
async function resume(page, from) {
  await clickCanvas(page, from.pauseScreen.resume);
  return waitForFacts(page, (f) => !f.paused && f.pauseScreen === null && f.gameTime > from.gameTime + 0.3,
    { what: "play to resume" });
}

test("a hidden page pauses the game, and the pause screen waits for the player when it is shown", async () => {
  const { page, problems } = await game.open();
  await waitForFacts(page, (f) => f.state === "Thief" && f.gameTime > 0.5, { what: "play" });

  await setHidden(page, true);
  const hidden = await waitForFacts(page, (f) => f.hidden && f.paused, { what: "the pause" });
  await sleep(1500);
  const later = await facts(page);
  assert.equal(later.gameTime, hidden.gameTime);
  assert.equal(later.frame, hidden.frame, "a hidden page steps nothing");

  await setHidden(page, false);
  const shown = await waitForFacts(page, (f) => !f.hidden && f.frame > hidden.frame + 10,
    { what: "frames again" });
  assert.ok(shown.paused, "the game stays paused until the player resumes");
  assert.equal(shown.gameTime, hidden.gameTime);
  assert.ok(Array.isArray(shown.pauseScreen?.resume), `no pause screen: ${JSON.stringify(shown)}`);

  await resume(page, shown);
  assert.deepEqual(problems, []);
});

test("Escape opens the pause screen and a second Escape leaves the page playing on", async () => {
  const { page, problems } = await game.open();
  await waitForFacts(page, (f) => f.state === "Thief" && f.gameTime > 0.5, { what: "play" });
  await page.keyboard.press("Escape");
  const paused = await waitForFacts(page, (f) => f.paused && f.pauseScreen !== null,
    { what: "the pause screen" });
  await page.keyboard.press("Escape");
  const after = await waitForFacts(page, (f) => f.frame > paused.frame + 10, { what: "frames after Escape" });
  assert.ok(after.paused && after.pauseScreen !== null, `the second Escape closed the screen: ${JSON.stringify(after)}`);
  await resume(page, after);
  assert.deepEqual(problems, []);
});
