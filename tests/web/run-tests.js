// The browser tests of the web build: node tests/web/run-tests.js [BUILD_DIR]
// Serves BUILD_DIR/web on 127.0.0.1, plays the game in Debian's chromium and
// compares what it shows with the headless backend. Ends with the line
// "N passed, N failed".
"use strict";
const fs = require("fs");
const path = require("path");
const {serveFolder, launchBrowser, openGame, countDifferences, colourCentres, clickScreen, sleep, waitFor} =
  require("./browser");
const {headlessScreens} = require("./references");

const build = path.resolve(process.argv[2] || "build");

// Moments that both backends show alike: the logo while it stands still, the
// menu, and the episode prompt after S.
const Reference = {
  ...headlessScreens(build, "wait 4.5\nscreenshot logo.png\nwait 5.5\nscreenshot menu.png\n" +
                            "key s\nwait 1\nscreenshot episode.png\n"),
  // Player 1 asked for a name after a game with a hit on player 2 (the prompt
  // does not show the score).
  ...headlessScreens(build, "wait 10\nkey p\nkey p\nkey s\nwait 1\nkey 2\nwait 2\n" +
                            "key q\nkey o\nkey Space\nkey 7\nwait 1\nkey d\nwait 0.3\nkey q\nwait 0.3\nkey q\nwait 1.5\nkey Esc\n" +
                            "wait 0.3\nkey y\nwait 6\nkey Enter\nwait 4\nscreenshot name.png\n"),
};
// The menu's title and demo strip animate; the rest of it stands still.
const MenuAnimation = {left: 63, top: 12, right: 258, bottom: 105};

// The body colours of players 1 to 4 and the keys that steer them towards
// the middle of the first level of episode 2 (they start in the corners).
const Players = [
  {colour: "d32820", key: "KeyD", direction: 1},
  {colour: "3069f3", key: "KeyL", direction: -1},
  {colour: "30c328", key: "ArrowRight", direction: 1},
  {colour: "a238e3", key: "Digit4", direction: -1},
];
const PlayArea = {top: 0, bottom: 179};

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function hasTrace(page, text) {
  return page.keldoran.trace.some((line) => line.includes(text));
}

async function waitForTrace(page, text, timeout) {
  check(await waitFor(() => hasTrace(page, text), timeout), `no "${text}" in the trace within ${timeout} ms`);
}

async function waitForScreen(page, name, timeout, ignore = null) {
  let last = -1;
  const matched = await waitFor(async () => (last = await countDifferences(page, Reference[name], ignore)) === 0,
                                timeout, 20);
  check(matched, `the ${name} screen never matched the headless backend's (last: ${last} pixels differ)`);
}

async function press(page, ...codes) {
  for (const code of codes) {
    await page.keyboard.press(code);
    await sleep(60);
  }
}

// From the menu to the first level of episode 2 with four players, each
// ready by their fire key.
async function startFourPlayerGame(page) {
  await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
  await press(page, "KeyP", "KeyP", "KeyS");
  await waitForTrace(page, "TYPE NUMBER OF EPISODE", 5000);
  await press(page, "Digit2");
  await waitForTrace(page, "LevelStart episode=2 level=1 loaded=1", 5000);
  await sleep(1000);
  await press(page, "KeyQ", "KeyO", "Space", "Digit7");
  await sleep(500);
}

const Tests = [
  ["the logo, the menu and the episode prompt match the headless backend pixel for pixel", async (page) => {
    await waitForScreen(page, "logo", 15000);
    await waitForScreen(page, "menu", 20000, MenuAnimation);
    await press(page, "KeyS");
    await waitForScreen(page, "episode", 5000);
  }],

  ["S, the episode and the fire keys start a four-player game, and the players move", async (page) => {
    await startFourPlayerGame(page);
    const colours = Players.map((player) => player.colour);
    const before = await colourCentres(page, colours, PlayArea.top, PlayArea.bottom);
    await press(page, ...Players.map((player) => player.key));
    await sleep(1000);
    const after = await colourCentres(page, colours, PlayArea.top, PlayArea.bottom);
    Players.forEach((player, index) => {
      const from = before[player.colour], to = after[player.colour];
      check(from && to, `player ${index + 1} is not on the screen`);
      const moved = (to.x - from.x) * player.direction;
      check(moved >= 8, `player ${index + 1} moved ${moved.toFixed(1)} pixels towards the middle, not 8 or more`);
    });
  }],

  ["a game played to the end saves its high score, still there after a reload", async (page) => {
    await startFourPlayerGame(page);
    // Player 1 turns towards player 2, on the same row, and fires until a shot hits.
    await press(page, "KeyD");
    check(await waitFor(async () => {
      await press(page, "KeyQ");
      return hasTrace(page, "PlaySample voice=2 file=H1.AFS");
    }, 8000, 300), "no shot of player 1 hit player 2");
    await press(page, "Escape", "KeyY");
    await waitForTrace(page, "text=Press a key", 10000);
    await sleep(500);
    await press(page, "Enter");
    await waitForScreen(page, "name", 10000);
    await press(page, "KeyW", "KeyE", "KeyB", "Enter");
    await waitForTrace(page, "write file=KELDORAN.HSC bytes=2580", 5000);
    await page.evaluate(() => new Promise((resolve) => Module.whenSaved(resolve)));

    page.keldoran.trace = [];
    await page.reload({waitUntil: "load"});
    check(await waitFor(() => page.evaluate(() => !!(window.Module && Module.calledRun)), 10000),
          "the game did not start again after the reload");
    const table = await page.evaluate(() => Array.from(Module.FS.readFile("/game/KELDORAN.HSC")));
    const name = String.fromCharCode(...table.slice(1, 1 + table[0]));
    const score = table[2560] | (table[2561] << 8);
    check(name.toUpperCase() === "WEB" && score > 0, `the first entry after the reload is ${name} with ${score}`);
  }],

  ["the about screen's print button, clicked with the mouse, saves REGFORM.TXT as a download", async (page) => {
    await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
    await press(page, "KeyA");
    await waitForTrace(page, "MenuChoice choice=", 5000);
    // Clicked until the screen, once it has slid in, takes the click.
    check(await waitFor(async () => {
      await clickScreen(page, 272, 189);  // the print button, 252..293 x 185..193
      return page.keldoran.downloads.length > 0;
    }, 10000, 700), "no download after clicks on the print button");
    const expected = fs.statSync(path.join(build, "game", "REGFORM.TXT")).size;
    const download = page.keldoran.downloads[0];
    check(download.name === "REGFORM.TXT" && download.size === expected,
          `the download is ${download.name} of ${download.size} bytes, not REGFORM.TXT of ${expected}`);
  }],

  ["the settings form keeps the card and the rate, and the game follows them", async (page) => {
    await waitForTrace(page, "SoundInit card=4", 15000);
    await page.select("#settings select[name=card]", "0");
    await page.select("#settings select[name=rate]", "22050");
    page.keldoran.trace = [];
    await Promise.all([page.waitForNavigation({waitUntil: "load"}), page.click("#settings button")]);
    await waitForTrace(page, "SoundInit card=0", 15000);
    const settings = await page.evaluate(() => Module._KeldoranSettings());
    check(settings === 22050, `the settings read ${settings >> 16} and ${settings & 0xffff} after the reload`);
  }],
];

async function main() {
  const server = await serveFolder(path.join(build, "web"));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchBrowser();
  let passed = 0, failed = 0;
  const consoleErrors = [];
  try {
    for (const [name, test] of Tests) {
      const page = await openGame(browser, url);
      try {
        await test(page);
        console.log(`PASS ${name}`);
        ++passed;
      } catch (error) {
        console.log(`FAIL ${name}\n     ${error.message}`);
        ++failed;
      }
      consoleErrors.push(...page.keldoran.errors);
      await page.browserContext().close();
    }
    if (consoleErrors.length === 0) {
      console.log("PASS the pages' consoles show no error");
      ++passed;
    } else {
      console.log(`FAIL the pages' consoles show errors:\n     ${consoleErrors.join("\n     ")}`);
      ++failed;
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log(`FAIL the browser tests could not run: ${error.stack}`);
  console.log("0 passed, 1 failed");
  process.exitCode = 1;
});
