// What the browser tests and the benchmark share: build/web served on a free
// port of 127.0.0.1 (tools/web-server.js), Debian's chromium started headless with a fresh
// profile, and the game's page opened with hooks that collect its trace and
// its presents.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const {serveFolder} = require("../../tools/web-server");

// The sound plays from the start unless options.gestureForSound: then, as
// for a player, only a key or click that the browser counts starts it.
async function launchBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "keldoran-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           `--autoplay-policy=${options.gestureForSound ? "document-user-activation-required" : "no-user-gesture-required"}`,
           `--user-data-dir=${profile}`],
    userDataDir: profile,
  });
  // chromium may still be writing its profile as it goes; a leftover in /tmp is harmless.
  browser.on("disconnected", () => fs.rm(profile, {recursive: true, force: true, maxRetries: 5}, () => {}));
  return browser;
}

// Opens the game; the page's trace lines and console errors are collected
// in page.keldoran. Every call has storage of its own (IndexedDB starts
// empty) unless options.context shares another page's; options.viewport
// replaces the desktop's, options.setup runs in the page before its scripts.
async function openGame(browser, url, options = {}) {
  const context = options.context || await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(options.viewport || {width: 800, height: 640});
  if (options.setup) await page.evaluateOnNewDocument(options.setup);
  page.keldoran = {errors: [], trace: [], downloads: []};
  page.on("console", (message) => {
    if (message.type() === "error") page.keldoran.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.keldoran.errors.push(String(error)));
  await page.exposeFunction("keldoranTrace", (line) => page.keldoran.trace.push(line));
  await page.exposeFunction("keldoranDownload", (name, size) => page.keldoran.downloads.push({name, size}));
  await page.evaluateOnNewDocument(() => {
    window.KeldoranHooks = {
      onTrace: (line) => window.keldoranTrace(line),
      onPresent: (time) => (window.keldoranPresents = window.keldoranPresents || []).push(time),
      onRuntimeInitialized: () => { window.keldoranStarted = performance.now(); },
      onDownload: (name, size) => window.keldoranDownload(name, size),
    };
  });
  await page.goto(url, {waitUntil: "load"});
  return page;
}

// How many pixels of the screen, as the player sees it, differ from rgb (320
// x 200 RGB triples), leaving out the pixels inside ignore ({left, top,
// right, bottom}, exclusive); -1 before the game runs. Compared inside the
// page, where each reference is sent once, so polling stays cheap.
async function countDifferences(page, rgb, ignore = null) {
  const references = page.keldoran.references || (page.keldoran.references = new Map());
  if (!references.has(rgb)) references.set(rgb, references.size);
  const index = references.get(rgb);
  // A page loaded anew has none of the references.
  const sent = await page.evaluate((at) => !!(window.keldoranReferences && window.keldoranReferences[at]), index);
  if (!sent) {
    await page.evaluate((at, reference) => {
      window.keldoranReferences = window.keldoranReferences || [];
      window.keldoranReferences[at] = Uint8Array.from(atob(reference), (c) => c.charCodeAt(0));
    }, index, rgb.toString("base64"));
  }
  return page.evaluate((which, box) => {
    if (!window.Module || !Module.calledRun || !Module._KeldoranScreenRgba) return -1;
    const expected = window.keldoranReferences[which];
    const at = Module._KeldoranScreenRgba();
    const screen = Module.HEAPU8.subarray(at, at + 320 * 200 * 4);
    let differences = 0;
    for (let y = 0; y < 200; ++y) {
      for (let x = 0; x < 320; ++x) {
        if (box && x >= box.left && x < box.right && y >= box.top && y < box.bottom) continue;
        const i = y * 320 + x;
        if (screen[4 * i] !== expected[3 * i] || screen[4 * i + 1] !== expected[3 * i + 1] ||
            screen[4 * i + 2] !== expected[3 * i + 2])
          ++differences;
      }
    }
    return differences;
  }, index, ignore);
}

// Where the pixels of each colour lie: the centre of each colour's pixels
// in rows top .. bottom - 1, by "rrggbb".
async function colourCentres(page, colours, top, bottom) {
  return page.evaluate((wanted, from, to) => {
    const at = Module._KeldoranScreenRgba();
    const screen = Module.HEAPU8.subarray(at, at + 320 * 200 * 4);
    const sums = {};
    for (const colour of wanted) sums[colour] = {count: 0, x: 0, y: 0};
    for (let y = from; y < to; ++y) {
      for (let x = 0; x < 320; ++x) {
        const i = 4 * (y * 320 + x);
        const colour = ((screen[i] << 16) | (screen[i + 1] << 8) | screen[i + 2]).toString(16).padStart(6, "0");
        const sum = sums[colour];
        if (!sum) continue;
        ++sum.count;
        sum.x += x;
        sum.y += y;
      }
    }
    const centres = {};
    for (const colour of wanted) {
      const sum = sums[colour];
      centres[colour] = sum.count ? {x: sum.x / sum.count, y: sum.y / sum.count} : null;
    }
    return centres;
  }, colours, top, bottom);
}

// Clicks the screen's pixel (x, y) of 320 x 200, wherever the page shows it.
async function clickScreen(page, x, y) {
  const area = await page.evaluate(() => {
    const rect = document.getElementById("screen").getBoundingClientRect();
    return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
  });
  await page.mouse.click(area.left + (x + 0.5) * area.width / 320, area.top + (y + 0.5) * area.height / 200);
}

// What the audio worklet has played so far: {path: "ring" or "messages",
// gaps, gapFrames, loudQuanta, onsets (Date.now() of each sound after
// silence)}; null before the worklet runs or when it does not answer.
function soundHeard(page) {
  return page.evaluate(() => new Promise((resolve) => {
    if (!window.Module || !Module.keldoranAudio) return resolve(null);
    setTimeout(() => resolve(null), 1000);
    Module.keldoranAudio().then(resolve);
  }));
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Waits until condition() (async) is true; false after timeout milliseconds.
async function waitFor(condition, timeout, interval = 100) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await condition()) return true;
    await sleep(interval);
  }
  return false;
}

module.exports = {serveFolder, launchBrowser, openGame, countDifferences, colourCentres, clickScreen, soundHeard, sleep,
                  waitFor};
