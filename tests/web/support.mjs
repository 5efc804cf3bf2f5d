// What the browser tests share: the built site served on a free local port,
// headless Chromium with software WebGL 2, and reading the game's facts and
// pixels. The site must be built first (tools/web-build; ./test does it).
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, afterEach, before } from "node:test";
import puppeteer from "puppeteer-core";
import { serve } from "../../tools/web-serve.mjs";

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const DIST = process.env.KICKSTAND_WEB_DIST || join(ROOT, "build", "web", "dist");

// A phone: 390x844 CSS pixels at three device pixels each, touch only.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The same shape at one device pixel, where the pixel count does not matter.
export const SMALL = { width: 390, height: 844, deviceScaleFactor: 1 };

function browserPath() {
  const candidates = [process.env.KICKSTAND_BROWSER, "/usr/bin/chromium-headless-shell",
    "/usr/bin/chromium"].filter(Boolean);
  const found = candidates.find((path) => existsSync(path));
  if (!found) {
    throw new Error("no headless Chromium: tools/install-deps installs chromium-headless-shell");
  }
  return found;
}

// The site on 127.0.0.1 at a free port; close() stops it, open connections
// too (a second close does nothing).
export async function startSite(dist = DIST) {
  if (!existsSync(join(dist, "kickstand.wasm"))) {
    throw new Error(`${dist} holds no build: run tools/web-build first`);
  }
  const server = await serve(dist, { port: 0 });
  let closed = null;
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => {
      closed ??= new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      });
      return closed;
    },
  };
}

export async function launchBrowser({ touch = false } = {}) {
  const args = ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"];
  if (touch) {
    args.push("--touch-events=enabled");
  }
  return puppeteer.launch({ executablePath: browserPath(), headless: true, args });
}

// What a test file shares: the site served and one browser, started before
// its tests and stopped after them. game.site and game.browser are set by
// then; game.open(query, viewport, beforeLoad) opens the site's page with
// the query (for example "?autoplay=1") as openGame does. The pages a test opened are
// closed after it, so the next one does not share the processor with them.
export function sharedGame(browserOptions = {}) {
  const pages = [];
  const game = {
    site: null,
    browser: null,
    async open(query = "", viewport = SMALL, beforeLoad = null) {
      const opened = await openGame(game.browser, game.site.url + query, viewport, beforeLoad);
      pages.push(opened.page);
      return opened;
    },
  };
  before(async () => {
    game.site = await startSite();
    game.browser = await launchBrowser(browserOptions);
  });
  afterEach(async () => {
    await Promise.all(pages.splice(0).map((page) => page.close().catch(() => {})));
  });
  after(async () => {
    await game.browser?.close();
    await game.site?.close();
  });
  return game;
}

// Opens url in a new page of browser and waits for the game's first frame.
// problems collects console errors and uncaught exceptions as they come.
// beforeLoad, a function or its source text, or a list of them, runs in the
// page before any of its own scripts (each on its own: one cannot call
// another).
export async function openGame(browser, url, viewport = SMALL, beforeLoad = null) {
  const page = await browser.newPage();
  for (const setUp of [beforeLoad].flat().filter(Boolean)) {
    await page.evaluateOnNewDocument(setUp);
  }
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => window.kickstandFirstFrameMs !== undefined, { timeout: 30000 });
  return { page, problems };
}

// A page set-up for ?autoplay=1&headless=1: in the first animation frame
// whose facts show level 1 won (the stored level past 1), the page is made
// hidden, so the game holds right there, on the result screen, before the
// bot goes on (a headless page plays a level in a few seconds and the result
// screen is up for a tenth of one: a test polling from outside can miss it).
// Once a tab: the page reloaded after it plays on.
export function holdAtFirstWin() {
  if (sessionStorage.getItem("kickstand-test:held")) {
    return;
  }
  const watch = () => {
    const now = window.kickstand?.facts?.();
    if (!(now?.progress?.level > 1)) {
      requestAnimationFrame(watch);
      return;
    }
    sessionStorage.setItem("kickstand-test:held", "1");
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  };
  requestAnimationFrame(watch);
}

export function facts(page) {
  return page.evaluate(() => window.kickstand.facts());
}

// Waits until test(facts) holds; the last facts seen are in the error.
export async function waitForFacts(page, test, { timeout = 30000, what = "the game" } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await facts(page);
    if (last && test(last)) {
      return last;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last facts: ${JSON.stringify(last)}`);
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Makes the page hidden (or visible again) as a switch to another tab does:
// the document says so and the page hears a visibilitychange.
export function setHidden(page, hidden) {
  return page.evaluate((isHidden) => {
    Object.defineProperty(document, "hidden", { value: isHidden, configurable: true });
    Object.defineProperty(document, "visibilityState",
      { value: isHidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// A click (press and release at once, as a quick tap) at a point in canvas
// pixels from the top-left, such as facts().pauseScreen.resume.
export async function clickCanvas(page, [x, y]) {
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.getBoundingClientRect().width / canvas.width;
  });
  await page.mouse.click(x * scale, y * scale);
}

// The page as shown, sampled on a grid of columns x rows points: a
// screenshot decoded by the page's own image decoder. at(x, y) takes
// fractions of the width and height from the top-left and gives [r, g, b].
export async function readPixels(page, columns = 78, rows = 168) {
  const png = await page.screenshot({ encoding: "base64" });
  const samples = await page.evaluate(async (data, across, down) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const out = [];
    for (let row = 0; row < down; ++row) {
      for (let column = 0; column < across; ++column) {
        const x = Math.floor((column + 0.5) / across * image.width);
        const y = Math.floor((row + 0.5) / down * image.height);
        const at = (y * image.width + x) * 4;
        out.push([pixels[at], pixels[at + 1], pixels[at + 2]]);
      }
    }
    return out;
  }, png, columns, rows);
  return {
    at(x, y) {
      const column = Math.min(columns - 1, Math.floor(x * columns));
      const row = Math.min(rows - 1, Math.floor(y * rows));
      return samples[row * columns + column];
    },
    // The samples inside a rectangle of fractions [left, top, right, bottom].
    within([left, top, right, bottom]) {
      const inside = [];
      for (let row = 0; row < rows; ++row) {
        for (let column = 0; column < columns; ++column) {
          const x = (column + 0.5) / columns;
          const y = (row + 0.5) / rows;
          if (x >= left && x < right && y >= top && y < bottom) {
            inside.push(samples[row * columns + column]);
          }
        }
      }
      return inside;
    },
  };
}
