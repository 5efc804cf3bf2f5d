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

test("a second finger is ignored, and a touch the browser cancels lifts the first", async () => {
  const { page, problems } = await game.open("", PHONE);
  await waitForFacts(page, (f) => f.state === "Thief" && f.thief !== null, { what: "the thief stage" });
  await sleep(2500);
  const session = await page.createCDPSession();
  // Every finger on the screen, each as [x, y, id].
  const touch = (type, fingers) => session.send("Input.dispatchTouchEvent",
    { type, touchPoints: fingers.map(([x, y, id]) => ({ x, y, id })) });
  const walked = (a, b) => Math.hypot(b[0] - a[0], b[2] - a[2]);

  // The first finger rests; a second one drags up the screen beside it.
  const start = (await facts(page)).thief;
  await touch("touchStart", [[195, 700, 1]]);
  await touch("touchStart", [[195, 700, 1], [320, 700, 2]]);
  for (let step = 1; step <= 10; ++step) {
    await touch("touchMove", [[195, 700, 1], [320, 700 - 15 * step, 2]]);
    await sleep(100);
  }
  const resting = (await facts(page)).thief;
  assert.ok(walked(start, resting) < 0.01, `the second finger walked the thief ${walked(start, resting).toFixed(3)}`);

  // The second lifts; the first is still the pointer and walks him up.
  await touch("touchEnd", [[195, 700, 1]]);
  for (let step = 1; step <= 10; ++step) {
    await touch("touchMove", [[195, 700 - 14 * step, 1]]);
    await sleep(100);
  }
  const up = (await facts(page)).thief;
  assert.ok(up[2] - resting[2] > 0.5, `the first finger walked him ${(up[2] - resting[2]).toFixed(2)} up`);

  // A cancel (a system gesture) ends the drag as a lift does.
  await touch("touchCancel", []);
  await sleep(700);
  const stopped = (await facts(page)).thief;
  await sleep(700);
  const still = (await facts(page)).thief;
  assert.ok(walked(stopped, still) < 0.01, `he walked ${walked(stopped, still).toFixed(3)} on after the cancel`);
  assert.deepEqual(problems, []);
});
