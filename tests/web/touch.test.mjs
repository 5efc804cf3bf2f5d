// A phone (390x844 CSS pixels, three device pixels each, touch only): the
// canvas keeps to the pixel cap, a thumb dragged on the lower screen walks
// the thief the way it is dragged, and lifting the thumb stops him.
import assert from "node:assert/strict";
import { test } from "node:test";
import { PHONE, facts, sharedGame, sleep, waitForFacts } from "./support.mjs";

// The canvas's pixel cap (WebCanvas::MAX_PIXELS).
const MAX_PIXELS = 1.3e6;

const game = sharedGame({ touch: true });

// Holds one finger at from, slides it to to, keeps it there for holdMs,
// then lifts it; returns the thief's position just before the lift.
async function drag(page, session, from, to, holdMs) {
  const touch = (type, point) => session.send("Input.dispatchTouchEvent",
    { type, touchPoints: point ? [{ x: point[0], y: point[1], id: 1 }] : [] });
  await touch("touchStart", from);
  for (let step = 1; step <= 5; ++step) {
    const t = step / 5;
    await touch("touchMove", [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
    await sleep(30);
  }
  const end = Date.now() + holdMs;
  while (Date.now() < end) {
    await touch("touchMove", to);
    await sleep(100);
  }
  const beforeLift = (await facts(page)).thief;
  await touch("touchEnd", null);
  return beforeLift;
}

test("a thumb drag walks the thief in its direction and lifting stops him", async () => {
  const { page, problems } = await game.open("", PHONE);
  const ready = await waitForFacts(page, (f) => f.state === "Thief" && f.thief !== null,
    { what: "the thief stage" });
  const [width, height] = ready.canvas;
  assert.ok(width * height <= MAX_PIXELS * 1.01, `canvas ${width}x${height} is over the cap`);
  assert.ok(Math.abs(width / height - 390 / 844) < 0.01, `canvas ${width}x${height} is not the page's shape`);
  // The stage's intro (the camera coming down) takes a moment.
  await sleep(2500);

  const session = await page.createCDPSession();
  // Up the screen walks him up the street; right walks him right.
  for (const [name, to, axis, sign] of [["up", [195, 560], 2, 1], ["right", [320, 700], 0, 1]]) {
    const start = (await facts(page)).thief;
    const moved = await drag(page, session, [195, 700], to, 1500);
    const along = (moved[axis] - start[axis]) * sign;
    const across = Math.abs(moved[2 - axis] - start[2 - axis]);
    assert.ok(along > 0.5, `${name}: the thief went ${along.toFixed(2)} along the drag`);
    assert.ok(across < along, `${name}: the thief went more across (${across.toFixed(2)}) than along`);
    await sleep(700);
    const stopped = (await facts(page)).thief;
    await sleep(700);
    const still = (await facts(page)).thief;
    const drift = Math.hypot(still[0] - stopped[0], still[2] - stopped[2]);
    assert.ok(drift < 0.01, `${name}: the thief walked ${drift.toFixed(3)} on after the lift`);
  }
  assert.deepEqual(problems, []);
});
