// The figures of the browser build; see web_browser.sh.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {serveFolder, launchBrowser, openGame, countDifferences, sleep, waitFor} =
  require("../tests/web/browser");
const {headlessScreens} = require("../tests/web/references");

const build = path.resolve(process.argv[2] || "build");
const web = path.join(build, "web");
const PlaySeconds = 60;
const IdleSeconds = 15;

function kilobytes(bytes) {
  return `${(bytes / 1024).toFixed(0)} KiB`;
}

function downloadSizes() {
  let total = 0, compressed = 0;
  for (const name of fs.readdirSync(web).sort()) {
    const bytes = fs.readFileSync(path.join(web, name));
    const gzipped = zlib.gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    compressed += gzipped;
    console.log(`download ${name}: ${kilobytes(bytes.length)} (gzip ${kilobytes(gzipped)})`);
  }
  console.log(`download total: ${kilobytes(total)} (gzip ${kilobytes(compressed)})`);
}

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

// CPU seconds of chromium and all its processes so far, from /proc.
function browserCpuSeconds(rootPid) {
  const ticks = 100;  // USER_HZ on Linux
  const children = {};
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      children[entry] = {parent: fields[1], cpu: (Number(fields[11]) + Number(fields[12])) / ticks};
    } catch (error) {
      // The process ended meanwhile.
    }
  }
  const inTree = (pid) => pid === String(rootPid) || (children[pid] && children[pid].parent !== "0" &&
                                                       children[pid].parent !== "1" && inTree(children[pid].parent));
  let seconds = 0;
  for (const pid of Object.keys(children)) if (inTree(pid)) seconds += children[pid].cpu;
  return seconds;
}

async function main() {
  downloadSizes();
  const reference = headlessScreens(build, "wait 10\nscreenshot menu.png\n");
  const server = await serveFolder(web);
  const browser = await launchBrowser();
  try {
    const page = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
    // The menu's title and demo strip animate; the rest stands still.
    const animation = {left: 63, top: 12, right: 258, bottom: 105};
    await waitFor(async () => (await countDifferences(page, reference.menu, animation)) === 0, 30000, 20);
    const timing = await page.evaluate(() => ({menu: performance.now(), started: window.keldoranStarted}));
    console.log(`page load to the game's start (code and data loaded): ${timing.started.toFixed(0)} ms`);
    console.log(`page load to the menu: ${(timing.menu / 1000).toFixed(2)} s (the intro itself lasts about 9 s)`);

    const cpuBefore = browserCpuSeconds(browser.process().pid);
    await sleep(IdleSeconds * 1000);
    const idleCpu = (browserCpuSeconds(browser.process().pid) - cpuBefore) / IdleSeconds;
    console.log(`browser CPU while the menu idles: ${(idleCpu * 100).toFixed(1)}% of a core (all chromium processes)`);

    // Four players, steered now and then so that they keep moving.
    await page.keyboard.press("KeyP");
    await page.keyboard.press("KeyP");
    await page.keyboard.press("KeyS");
    await sleep(1000);
    await page.keyboard.press("Digit2");
    await sleep(1500);
    for (const key of ["KeyQ", "KeyO", "Space", "Digit7"]) await page.keyboard.press(key);
    await waitFor(() => page.keldoran.trace.some((line) => line.includes("LevelStart")), 5000);
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    const metric = async (name) =>
      (await session.send("Performance.getMetrics")).metrics.find((entry) => entry.name === name).value;
    const scriptBefore = await metric("ScriptDuration");
    await page.evaluate(() => { window.keldoranPresents = []; });
    const steering = ["KeyD", "KeyS", "KeyA", "KeyW", "KeyL", "Semicolon", "Quote", "KeyP", "ArrowRight",
                      "ArrowDown", "ArrowLeft", "ArrowUp", "Digit4", "Digit5", "Digit6", "Digit8"];
    for (let step = 0; step < PlaySeconds * 2; ++step) {
      await page.keyboard.press(steering[(step * 5) % steering.length]);
      await sleep(500);
    }
    const presents = await page.evaluate(() => window.keldoranPresents);
    const scriptSeconds = (await metric("ScriptDuration")) - scriptBefore;
    const intervals = presents.slice(1).map((time, i) => time - presents[i]).sort((a, b) => a - b);
    console.log(`frames shown in ${PlaySeconds} s of four-player play: ${presents.length}`);
    console.log(`frame time (between frames shown): median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
                `99th percentile ${percentile(intervals, 0.99).toFixed(1)} ms`);
    console.log(`script time on the page's thread: ${(scriptSeconds * 1000 / presents.length).toFixed(2)} ms a frame, ` +
                `${(scriptSeconds / PlaySeconds * 100).toFixed(1)}% of the time`);
    if (page.keldoran.errors.length) console.log(`console errors: ${page.keldoran.errors.join(" | ")}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error.stack);
  process.exitCode = 1;
});
