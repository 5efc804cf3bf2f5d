// A hidden page stops game time; showing it again resumes it, without the
// time it was away.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { facts, launchBrowser, openGame, setHidden, sleep, startSite, waitForFacts } from "./support.mjs";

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

test("game time stands while the page is hidden and runs on when it is shown", async () => {
  const { page, problems } = await openGame(browser, site.url);
  await waitForFacts(page, (f) => f.state === "Thief" && f.gameTime > 0.5, { what: "play" });

  await setHidden(page, true);
  const hidden = await waitForFacts(page, (f) => f.paused, { what: "the pause" });
  await sleep(1500);
  const later = await facts(page);
  assert.equal(later.gameTime, hidden.gameTime);
  assert.equal(later.frame, hidden.frame);

  await setHidden(page, false);
  const shown = await waitForFacts(page, (f) => !f.paused && f.gameTime > hidden.gameTime + 0.3,
    { what: "play to resume" });
  // The first frame back is one fixed step, not the second and a half away
  // (which the engine would have clamped to a fifteenth of a second).
  assert.ok(shown.frame > hidden.frame);
  assert.deepEqual(problems, []);
});
