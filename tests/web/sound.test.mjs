// Sound and vibration in the page: the audio context waits for the
// player's first key, then the location's tune is heard; the mixer keeps its
// voices through a hidden page; a completed theft and a trap hit in the ride
// vibrate the phone, unless the player turned vibration off.
import assert from "node:assert/strict";
import { test } from "node:test";
import { clickCanvas, facts, setHidden, sharedGame, sleep, waitForFacts } from "./support.mjs";

const game = sharedGame();

// Headless Chromium lets any page start audio; a phone does not. This gives
// the page a phone's rule: an audio context starts suspended and resume()
// starts it only once the page has had a real key, click or touch (before
// that the promise waits, as a browser's does). It also taps what the
// context plays, so the test can measure it (window.audioLevel()).
function phoneAudioRule() {
  let activated = false;
  for (const name of ["keydown", "mousedown", "pointerup", "touchend"]) {
    window.addEventListener(name, (event) => { activated ||= event.isTrusted; }, true);
  }
  const Browser = window.AudioContext;
  let tapped = null;
  window.AudioContext = class extends Browser {
    constructor(...options) {
      super(...options);
      super.suspend();
      this.tap = super.createAnalyser();
      this.tap.fftSize = 8192;
      this.output = super.createGain();
      this.output.connect(super.destination);
      this.output.connect(this.tap);
      tapped = this;
    }
    get destination() { return this.output; }
    resume() { return activated ? super.resume() : new Promise(() => {}); }
  };
  // The loudness (RMS) of the last 8192 samples the page played.
  window.audioLevel = () => {
    const samples = new Float32Array(tapped.tap.fftSize);
    tapped.tap.getFloatTimeDomainData(samples);
    return Math.sqrt(samples.reduce((sum, s) => sum + s * s, 0) / samples.length);
  };
}

test("sound starts at the player's first key and stops while the page is hidden", async () => {
  const { page, problems } = await game.open("", undefined, phoneAudioRule);
  const playing = await waitForFacts(page, (f) => f.state === "Thief" && f.audio?.voices > 0,
    { what: "the location's tune" });
  assert.match(playing.audio.output, /^OpenAL/);
  await sleep(500);
  assert.equal((await facts(page)).audio.context, "suspended", "sound started without a gesture");

  await page.keyboard.press("KeyQ");
  await waitForFacts(page, (f) => f.audio.context === "running", { what: "sound after a key" });
  await sleep(500);
  const level = await page.evaluate(() => window.audioLevel());
  assert.ok(level > 0.01, `the page plays silence after the key (RMS ${level})`);

  await setHidden(page, true);
  await waitForFacts(page, (f) => f.audio.context === "suspended", { what: "sound to stop" });
  await setHidden(page, false);
  await waitForFacts(page, (f) => f.audio.context === "running", { what: "sound to come back" });
  assert.deepEqual(problems, []);
});

test("the mixer keeps its voices while the page is hidden, and the tune goes on after Resume", async () => {
  const { page, problems } = await game.open("", undefined, phoneAudioRule);
  await waitForFacts(page, (f) => f.state === "Thief" && f.audio?.voices > 0, { what: "the tune" });
  await page.keyboard.press("KeyQ");
  const before = await waitForFacts(page, (f) => f.audio.context === "running", { what: "sound" });

  await setHidden(page, true);
  // A hidden page steps no frame: the suspended context is what holds the
  // sound, and the game's pause reaches the mixer in the first frame back.
  const hidden = await waitForFacts(page, (f) => f.audio.context === "suspended" && f.paused,
    { what: "the suspended sound" });
  assert.equal(hidden.audio.voices, before.audio.voices, "voices dropped while hidden");
  await setHidden(page, false);
  const shown = await waitForFacts(page, (f) => f.audio.context === "running" && f.pauseScreen !== null,
    { what: "the pause screen" });
  assert.equal(shown.audio.voices, before.audio.voices, "voices dropped when shown");
  assert.ok(shown.audio.paused, "the voices were not held under the pause screen");

  await clickCanvas(page, shown.pauseScreen.resume);
  const resumed = await waitForFacts(page, (f) => !f.paused && !f.audio.paused, { what: "play to resume" });
  assert.ok(resumed.audio.voices >= before.audio.voices,
    `voices ${before.audio.voices} before, ${resumed.audio.voices} after`);
  await sleep(500);
  const level = await page.evaluate(() => window.audioLevel());
  assert.ok(level > 0.01, `silence after Resume (RMS ${level})`);
  assert.deepEqual(problems, []);
});

// Every call the page makes to navigator.vibrate, in window.vibrations, with
// the player's vibration toggle stored as given. (The tests share one
// browser, so the page's storage outlives a test: each set-up stores the
// toggle it needs.) A set-up runs in the page on its own, so the toggle goes
// into its source.
function recordVibrationsWith(vibrationOn) {
  const setUp = (on) => {
    window.vibrations = [];
    Object.defineProperty(navigator, "vibrate", {
      value: (pattern) => { window.vibrations.push(pattern); return true; },
    });
    localStorage.setItem("kickstand:/kickstand/prefs.json",
      JSON.stringify({ version: 1, values: { VibrationOn: on } }));
  };
  return `(${setUp})(${vibrationOn ? 1 : 0});`;
}
const recordVibrations = recordVibrationsWith(true);
const withVibrationOff = recordVibrationsWith(false);

// The bot steals the first bicycle; the ride begins once the theft completes.
async function playToTheRide(setUp) {
  const { page, problems } = await game.open("?autoplay=1&headless=1", undefined, setUp);
  await page.keyboard.press("KeyQ");
  await waitForFacts(page, (f) => f.state === "Runner", { timeout: 90000, what: "the ride" });
  const vibrations = await page.evaluate(() => window.vibrations);
  await page.close();
  assert.deepEqual(problems, []);
  return vibrations;
}

test("a completed theft vibrates the phone, and not when vibration is off", async () => {
  // The theft's pulse: 0.12 s at half strength is a 60 ms tap.
  const felt = await playToTheRide(recordVibrations);
  assert.ok(felt.includes(60), `vibrations: ${JSON.stringify(felt)}`);
  assert.deepEqual(await playToTheRide(withVibrationOff), []);
});

test("a trap hit in the ride vibrates the phone", async () => {
  // The bot's level 1 runs into one trap; its pulse, 0.25 s at full
  // strength, is a 250 ms buzz after the theft's 60 ms tap.
  const { page, problems } = await game.open("?autoplay=1&headless=1", undefined, recordVibrations);
  await page.keyboard.press("KeyQ");
  // The stored level moves on at the win (the result screen itself is up
  // too briefly in a headless page to be sure of seeing it).
  await waitForFacts(page, (f) => f.progress?.level >= 2, { timeout: 150000, what: "the win" });
  const felt = await page.evaluate(() => window.vibrations);
  assert.ok(felt.includes(250), `vibrations: ${JSON.stringify(felt)}`);
  assert.ok(felt.indexOf(60) < felt.indexOf(250), `vibrations: ${JSON.stringify(felt)}`);
  assert.deepEqual(problems, []);
});
