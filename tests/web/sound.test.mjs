// Sound and vibration in the page: the audio context waits for the
// player's first key, then the location's tune is heard; a completed theft
// vibrates the phone, unless the player turned vibration off.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, setHidden, sharedGame, sleep, waitForFacts } from "./support.mjs";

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

// Every call the page makes to navigator.vibrate, in window.vibrations.
function recordVibrations() {
  window.vibrations = [];
  Object.defineProperty(navigator, "vibrate", {
    value: (pattern) => { window.vibrations.push(pattern); return true; },
  });
}

// The same, with the player's vibration toggle stored off. (Each set-up
// runs in the page on its own, so it cannot call the other.)
function withVibrationOff() {
  window.vibrations = [];
  Object.defineProperty(navigator, "vibrate", {
    value: (pattern) => { window.vibrations.push(pattern); return true; },
  });
  localStorage.setItem("kickstand:/kickstand/prefs.json",
    JSON.stringify({ version: 1, values: { VibrationOn: 0 } }));
}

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
