// The browser tests of the web build: node tests/web/run-tests.js [BUILD_DIR [WORDS]]
// (WORDS: only the tests whose names contain them). Serves BUILD_DIR/web on 127.0.0.1, plays the game in Debian's chromium,
// a few tests at a time, and compares what it shows with the headless backend. Prints each test's result in the
// tests' order and ends with the line
// "N passed, N failed".
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serveFolder, launchBrowser, openGame, countDifferences, colourCentres, clickScreen, soundHeard, sleep,
       waitFor} = require("./browser");
const {headlessScreens} = require("./references");

const build = path.resolve(process.argv[2] || "build");
const only = process.argv[3] || "";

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

// Each key's release is sent with its press, not after the page took the
// press: on a loaded machine that wait may outlast the typematic delay, and
// the game would see a held key repeat.
async function press(page, ...codes) {
  for (const code of codes) {
    await Promise.all([page.keyboard.down(code), page.keyboard.up(code)]);
    await sleep(60);
  }
}

// Presses keys of another layout as the browser reports them: [code, key]
// pairs, the code being the key's position and key what the layout types.
async function pressLayoutKeys(page, ...keys) {
  const session = page.keldoran.session || (page.keldoran.session = await page.createCDPSession());
  for (const [code, key] of keys) {
    const shift = key.length === 1 && key !== key.toLowerCase() ? 8 : 0;
    const text = key.length === 1 ? {text: key} : {};
    await Promise.all([session.send("Input.dispatchKeyEvent", {type: "keyDown", code, key, modifiers: shift, ...text}),
                       session.send("Input.dispatchKeyEvent", {type: "keyUp", code, key, modifiers: shift})]);
    await sleep(60);
  }
}

// Player 1 turns towards player 2, on the same row, and fires until a shot
// hits (each hit plays H1.AFS).
async function hitPlayerTwo(page) {
  const hits = () => page.keldoran.trace.filter((line) => line.includes("PlaySample voice=2 file=H1.AFS")).length;
  const before = hits();
  await press(page, "KeyD");
  check(await waitFor(async () => {
    await press(page, "KeyQ");
    return hits() > before;
  }, 8000, 300), "no shot of player 1 hit player 2");
}

// Waits until the player has moved 8 pixels or more in its direction.
async function expectMoves(page, player, what) {
  const at = async () => (await colourCentres(page, [player.colour], PlayArea.top, PlayArea.bottom))[player.colour];
  const from = await at();
  check(from, `${what}: the player is not on the screen`);
  check(await waitFor(async () => {
    const to = await at();
    return to && (to.x - from.x) * player.direction >= 8;
  }, 5000), `${what}: the player did not move`);
}

// The high-score table's first name, as the game saved it.
async function firstHighScoreName(page) {
  const table = await page.evaluate(() => Array.from(Module.FS.readFile("/game/KELDORAN.HSC")));
  return String.fromCharCode(...table.slice(1, 1 + table[0]));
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

// The screen as the player sees it (with the player's menu), as a string to compare.
function screenNow(page) {
  return page.evaluate(() => {
    const at = Module._KeldoranScreenRgba();
    return Array.from(Module.HEAPU8.subarray(at, at + 320 * 200 * 4), (byte) => byte.toString(16)).join("");
  });
}

// The canvas as the browser composes it (a screenshot, not the game's
// memory): the centre of each of the 320 x 200 pixels, as RGB triples.
async function composedScreen(page) {
  const area = await page.$eval("#screen", (screen) => {
    const rect = screen.getBoundingClientRect();
    return {x: rect.left, y: rect.top, width: rect.width, height: rect.height};
  });
  const png = await page.screenshot({clip: area, encoding: "base64"});
  return Buffer.from(await page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const shot = context.getImageData(0, 0, image.width, image.height).data;
    const rgb = [];
    for (let y = 0; y < 200; ++y) {
      for (let x = 0; x < 320; ++x) {
        const at = 4 * (Math.floor((y + 0.5) * image.height / 200) * image.width + Math.floor((x + 0.5) * image.width / 320));
        rgb.push(shot[at], shot[at + 1], shot[at + 2]);
      }
    }
    return rgb;
  }, png));
}

// Pixels of two 320 x 200 RGB screens that differ, inside box or outside it.
function differingPixels(one, other, box, inside) {
  let count = 0;
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 320; ++x) {
      if ((x >= box.left && x < box.right && y >= box.top && y < box.bottom) !== inside) continue;
      const i = 3 * (y * 320 + x);
      if (one[i] !== other[i] || one[i + 1] !== other[i + 1] || one[i + 2] !== other[i + 2]) ++count;
    }
  }
  return count;
}

const Tests = [
  ["the page shows the menu, square-edged, and its colour cycling goes on", async (page) => {
    await waitForScreen(page, "menu", 30000, MenuAnimation);
    let first = null, last = -1;
    check(await waitFor(async () => (last = differingPixels(first = await composedScreen(page), Reference.menu,
                                                            MenuAnimation, false)) === 0, 5000),
          `the page shows ${last} pixels of the menu other than the game`);
    check(await waitFor(async () => differingPixels(await composedScreen(page), first, MenuAnimation, true) > 0, 5000),
          "the menu's animation stands still on the page");
  }],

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
    Players.forEach((player, index) => check(before[player.colour], `player ${index + 1} is not on the screen`));
    await press(page, ...Players.map((player) => player.key));
    // How far each player has gone towards the middle; NaN once off the screen.
    let moved = [];
    await waitFor(async () => {
      const after = await colourCentres(page, colours, PlayArea.top, PlayArea.bottom);
      moved = Players.map((player) => {
        const to = after[player.colour];
        return to ? (to.x - before[player.colour].x) * player.direction : NaN;
      });
      return moved.every((distance) => distance >= 8);
    }, 5000);
    moved.forEach((distance, index) => {
      check(!Number.isNaN(distance), `player ${index + 1} is not on the screen`);
      check(distance >= 8, `player ${index + 1} moved ${distance.toFixed(1)} pixels towards the middle, not 8 or more`);
    });
  }],

  ["the player's menu (F10) holds play, takes a new key that then steers, and saves a screenshot", async (page) => {
    await startFourPlayerGame(page);
    const before = await screenNow(page);
    check(await waitFor(async () => await screenNow(page) !== before, 5000), "the screen stands still in play");
    await press(page, "F10");
    check(await waitFor(async () => await screenNow(page) !== before, 2000), "F10 showed no menu");
    // Held: the level's clock and every figure stand still behind the menu.
    const held = await screenNow(page);
    await sleep(1500);
    check(await screenNow(page) === held, "the screen changed while the menu was open");
    // Keys of player 1, their right: J.
    await press(page, "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "ArrowDown", "Enter", "KeyJ",
                "F10");
    await waitForTrace(page, "write file=KELDORAN.INI", 5000);
    check(await page.evaluate(() => new Promise((resolve) => Module.whenSaved(resolve))), "the settings were not kept");
    await page.keyboard.down("KeyJ");
    await expectMoves(page, Players[0], "player 1 steered by the new key");
    await page.keyboard.up("KeyJ");
    await press(page, "F10", "ArrowUp", "ArrowUp", "Enter");
    await waitForTrace(page, "Notice text=Screenshot ", 5000);
    check(hasTrace(page, "keldoran-0001.png"), "the screenshot was not written");
  }],

  ["a game played to the end saves its high score, still there after a reload", async (page) => {
    await startFourPlayerGame(page);
    await hitPlayerTwo(page);
    await press(page, "Escape", "KeyY");
    await waitForTrace(page, "text=Press a key", 10000);
    await sleep(500);
    await press(page, "Enter");
    await waitForScreen(page, "name", 10000);
    await press(page, "KeyW", "KeyE", "KeyB", "Enter");
    await waitForTrace(page, "write file=KELDORAN.HSC bytes=2580", 5000);
    check(await page.evaluate(() => new Promise((resolve) => Module.whenSaved(resolve))), "the table was not kept");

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

  ["a German layout answers Y/N and types names by the keys' characters", async (page) => {
    await startFourPlayerGame(page);
    await hitPlayerTwo(page);
    // The key labelled Z (the US Y position) does not answer; N does: play goes on.
    await press(page, "Escape");
    await pressLayoutKeys(page, ["KeyY", "z"], ["KeyN", "n"]);
    await hitPlayerTwo(page);
    // The key labelled Y (the US Z position) answers yes.
    await press(page, "Escape");
    await pressLayoutKeys(page, ["KeyZ", "y"]);
    await waitForTrace(page, "text=Press a key", 10000);
    await sleep(500);
    await press(page, "Enter");
    await waitForScreen(page, "name", 10000);
    await pressLayoutKeys(page, ["KeyY", "Z"], ["KeyO", "O"], ["KeyE", "E"], ["Enter", "Enter"]);
    await waitForTrace(page, "write file=KELDORAN.HSC", 5000);
    const name = await firstHighScoreName(page);
    check(name === "ZOE", `the name typed as ZOE on a German keyboard was stored as ${name}`);
  }],

  ["two tabs saving different files keep both, and each tab sees the other's", async (page, {browser, url}) => {
    const other = await openGame(browser, url, {context: page.browserContext()});
    const ready = (tab) => waitFor(() => tab.evaluate(() => !!(window.Module && Module.calledRun)), 15000);
    check(await ready(page) && await ready(other), "the two tabs did not both start");
    // Each tab saves a file of its own, as the import does (the game's save).
    const save = (tab, name, fill) => tab.evaluate((file, value) => {
      const size = 1000, at = Module._malloc(file.length + 1 + size);
      Module.HEAPU8.set(new TextEncoder().encode(file + "\0"), at);
      Module.HEAPU8.fill(value, at + file.length + 1, at + file.length + 1 + size);
      const error = Module._KeldoranImportFile(at, at + file.length + 1, size);
      Module._free(at);
      return error === 0 && new Promise((resolve) => Module.whenSaved(resolve));
    }, name, fill);
    check(await save(page, "level3.dat", 7), "the first tab did not keep level3.dat");
    check(await save(other, "KELDORAN.HSC", 9), "the second tab did not keep KELDORAN.HSC");
    const firstByte = (tab, name) => tab.evaluate((file) => Module.FS.readFile("/game/" + file)[0], name);
    check(await waitFor(async () => await firstByte(other, "level3.dat") === 7, 5000),
          "the second tab did not take the first tab's level3.dat");
    await other.close();
    page.keldoran.trace = [];
    await page.reload({waitUntil: "load"});
    check(await ready(page), "the game did not start again after the reload");
    const kept = [await firstByte(page, "level3.dat"), await firstByte(page, "KELDORAN.HSC")];
    check(kept[0] === 7 && kept[1] === 9, `after the reload level3.dat starts with ${kept[0]}, KELDORAN.HSC with ${kept[1]}`);
  }],

  ["a gamepad (the Gamepad API's standard mapping) connected in the menu starts a game and steers player 1; " +
   "no pad is looked at before one shows itself", async (page) => {
    await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
    const looks = await page.evaluate(() => window.padLooks);
    check(looks === 0, `the game looked at the pads ${looks} times before one was connected`);
    await page.evaluate(() => window.plugPad());
    const pad = async (button) => {
      await page.evaluate((b) => window.pressPad(b, true), button);
      await sleep(100);
      await page.evaluate((b) => window.pressPad(b, false), button);
      await sleep(100);
    };
    await pad(9);  // start: S
    await waitForTrace(page, "TYPE NUMBER OF EPISODE", 5000);
    await pad(15);  // d-pad right: 2
    await waitForTrace(page, "LevelStart episode=2 level=1 loaded=1", 5000);
    await sleep(1000);
    await pad(0);  // a: player 1's fire
    await press(page, "KeyO");
    await page.evaluate(() => window.pressPad(15, true));
    await expectMoves(page, Players[0], "player 1 steered by the pad");
  }, {setup: () => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: "Virtual pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                 axes: [0, 0, 0, 0], buttons, timestamp: 0};
    let plugged = false;
    window.padLooks = 0;
    navigator.getGamepads = () => {
      ++window.padLooks;
      return plugged ? [pad, null, null, null] : [null, null, null, null];
    };
    // As the browser tells of a pad once it is used.
    window.plugPad = () => {
      plugged = true;
      window.dispatchEvent(new Event("gamepadconnected"));
    };
    window.pressPad = (button, pressed) => Object.assign(buttons[button], {pressed, value: pressed ? 1 : 0});
  }}],

  ["on a phone the page fits 360 px and the touch controls get through the episode prompt into play", async (page) => {
    await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
    const layout = await page.evaluate(() => ({
      width: document.documentElement.scrollWidth,
      touch: document.body.classList.contains("touch"),
      outside: [...document.querySelectorAll("#touch button, #controls button, #screen")]
                 .filter((element) => { const r = element.getBoundingClientRect();
                                        return r.left < 0 || r.right > innerWidth || r.bottom > innerHeight; })
                 .map((element) => element.textContent || element.id),
    }));
    check(layout.width <= 360 && layout.outside.length === 0,
          `the page is ${layout.width} px wide; outside the screen: ${layout.outside.join(", ")}`);
    check(layout.touch, "no touch controls on a touch screen");
    const centre = (selector) => page.$eval(selector, (element) => {
      const r = element.getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    const tap = async (selector) => {
      const at = await centre(selector);
      await page.touchscreen.tap(at.x, at.y);
      await sleep(100);
    };
    await tap('#touch [data-pad="9"]');
    await waitForTrace(page, "TYPE NUMBER OF EPISODE", 5000);
    await tap('#touch [data-code="Digit2"]');
    await waitForTrace(page, "LevelStart episode=2 level=1 loaded=1", 5000);
    await sleep(1000);
    await tap("#fire");
    await tap('#touch [data-fire="2"]');
    const right = await centre('#dpad [data-pad="15"]');
    await page.touchscreen.touchStart(right.x, right.y);
    await expectMoves(page, Players[0], "player 1 steered by the touch d-pad");
    await page.touchscreen.touchEnd();
  }, {viewport: {width: 360, height: 740, isMobile: true, hasTouch: true}}],

  ["browser shortcuts pass through, the screen has no context menu, the page lets go of the keyboard at the end",
   async (page) => {
    check(await page.evaluate(() => window.keldoranFormAtStart) === true, "the settings form was usable at the start");
    await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
    check(!await page.$eval("#settings fieldset", (element) => element.disabled), "the ready game's form is disabled");
    // Which keydowns the page prevents: [code, key, modifiers] each.
    const prevented = (keys) => page.evaluate((list) => list.map(([code, key, modifiers]) => {
      const init = {code, key, bubbles: true, cancelable: true, ...modifiers};
      const taken = !window.dispatchEvent(new KeyboardEvent("keydown", init));
      window.dispatchEvent(new KeyboardEvent("keyup", init));
      return taken;
    }), keys);
    const shortcuts = [["KeyR", "r", {ctrlKey: true}], ["KeyL", "l", {ctrlKey: true}], ["KeyF", "f", {ctrlKey: true}],
                       ["Equal", "=", {ctrlKey: true}], ["Minus", "-", {ctrlKey: true}],
                       ["ArrowLeft", "ArrowLeft", {altKey: true}], ["KeyW", "w", {metaKey: true}],
                       ["F5", "F5", {}], ["F11", "F11", {}], ["F12", "F12", {}]];
    const gameKeys = [["ArrowDown", "ArrowDown", {}], ["Space", " ", {}], ["Tab", "Tab", {}]];
    const taken = await prevented([...shortcuts, ...gameKeys]);
    shortcuts.forEach(([code, , modifiers], i) =>
      check(!taken[i], `${Object.keys(modifiers).join("+")} ${code} was kept from the browser`));
    gameKeys.forEach(([code], i) => check(taken[shortcuts.length + i], `${code} was not kept for the game`));
    const menuPrevented = await page.$eval("#screen", (screen) =>
      !screen.dispatchEvent(new MouseEvent("contextmenu", {bubbles: true, cancelable: true})));
    check(menuPrevented, "the browser's menu opens over the screen");
    await press(page, "KeyX");
    check(await waitFor(() => page.evaluate(() => document.body.classList.contains("ended")), 10000),
          "the game did not end after X");
    const afterEnd = await prevented(gameKeys);
    check(afterEnd.every((taken) => !taken), "the ended game still keeps keys from the page");
  }, {setup: () => document.addEventListener("DOMContentLoaded", () => {
    window.keldoranFormAtStart = document.querySelector("#settings fieldset").disabled;
  })}],

  ["after the first visit the game starts again with the server gone", async (page, {browser}) => {
    const server = await serveFolder(path.join(build, "web"));
    const visit = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
    try {
      await waitForTrace(visit, "PlayMusic file=MENU.AFM", 30000);
      check(await waitFor(() => visit.evaluate(async () => !!navigator.serviceWorker.controller &&
                                               (await (await caches.open("keldoran")).keys()).length >= 11), 20000),
            "the service worker did not keep the game's files");
      server.close();
      server.closeAllConnections();
      visit.keldoran.trace = [];
      await visit.reload({waitUntil: "load"});
      await waitForTrace(visit, "PlayMusic file=MENU.AFM", 30000);
    } finally {
      server.close();
      await visit.browserContext().close();
    }
  }],
];

// Waits until the worklet has played sound; what it heard.
async function expectSound(page, what) {
  let heard = null;
  check(await waitFor(async () => (heard = await soundHeard(page)) && heard.loudQuanta > 0, 20000),
        `${what}: the worklet received no sound (${JSON.stringify(heard)})`);
  return heard;
}

// Waits until the worklet has been silent a while; what it heard.
async function expectSilence(page, what) {
  let last = -1, heard = null;
  check(await waitFor(async () => {
    heard = await soundHeard(page);
    const still = heard.loudQuanta === last;
    last = heard.loudQuanta;
    return still;
  }, 10000, 300), `${what}: the sound went on`);
  return heard;
}

// Fires player 1's weapon in a quiet moment of a game; true when the mixer
// played a sound that began after the key.
async function effectAfterFire(page) {
  await expectSilence(page, "the game before the shot");
  const pressed = await page.evaluate(() => Date.now());
  await page.keyboard.down("KeyQ");
  await sleep(200);
  await page.keyboard.up("KeyQ");
  return waitFor(async () => (await soundHeard(page)).onsets.some((time) => time >= pressed), 5000);
}

// Where the mixer runs: in the audio thread whether or not the host isolates
// the page, on the page where there is no worklet. Each plays the menu's
// music and a shot's effect.
const MixerPlaces = [
  ["a host with the isolation headers", {isolated: true}, null, "worklet"],
  ["a plain host", {isolated: false}, null, "worklet"],
  ["a page without a worklet", {isolated: true},
   () => Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", {get: () => undefined}), "page"],
];
Tests.push(["the mixer plays the music and a key's effect in the audio thread, on the page where there is no worklet",
            async (page, {browser}) => {
  for (const [what, hostOptions, setup, expected] of MixerPlaces) {
    const server = await serveFolder(path.join(build, "web"), hostOptions);
    const visit = await openGame(browser, `http://127.0.0.1:${server.address().port}/`, {setup});
    try {
      await waitForTrace(visit, "PlayMusic file=MENU.AFM", 30000);
      const heard = await expectSound(visit, `${what}: the menu's music`);
      check(heard.path === expected, `${what}: the mixer ran in the ${heard.path}, not in the ${expected}`);
      check(heard.damaged === 0, `${what}: ${heard.damaged} batches of the kit's commands were damaged`);
      await press(visit, "KeyS");
      await waitForTrace(visit, "TYPE NUMBER OF EPISODE", 5000);
      await press(visit, "Digit1");
      await waitForTrace(visit, "LevelStart", 5000);
      // Both players ready.
      await sleep(1000);
      await press(visit, "KeyQ", "KeyO");
      check(await effectAfterFire(visit), `${what}: no sound after player 1's fire key`);
    } finally {
      server.close();
      await visit.browserContext().close();
    }
  }
}]);

Tests.push(["the service worker isolates the second visit to a plain host", async (page, {browser}) => {
  const server = await serveFolder(path.join(build, "web"), {isolated: false});
  const visit = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
  try {
    for (const [what, expected] of [["a plain host's first visit", false], ["its second visit", true]]) {
      await waitForTrace(visit, "PlayMusic file=MENU.AFM", 30000);
      const isolated = await visit.evaluate(() => self.crossOriginIsolated);
      check(isolated === expected, `${what}: the page is ${isolated ? "" : "not "}isolated`);
      check(await waitFor(() => visit.evaluate(() => !!navigator.serviceWorker.controller), 20000),
            "no service worker took the page");
      visit.keldoran.trace = [];
      await visit.reload({waitUntil: "load"});
    }
  } finally {
    server.close();
    await visit.browserContext().close();
  }
}]);

// The player's menu: Down three times reaches "Mute", Right turns it over.
Tests.push(["the player's mute silences the mixer in the audio thread and turning it off brings the music back",
            async (page) => {
  await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
  await expectSound(page, "the menu's music");
  const toggleMute = () => press(page, "F10", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowRight", "F10");
  await toggleMute();
  const muted = await expectSilence(page, "muted");
  await toggleMute();
  check(await waitFor(async () => (await soundHeard(page)).loudQuanta > muted.loudQuanta, 10000),
        "the music did not come back after mute was turned off");
}]);

Tests.push(["the player's menu holds the sound: silence that is no gap while it is open, the music goes on after",
            async (page) => {
  await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
  const before = await expectSound(page, "the menu's music");
  const heldAt = Date.now();
  await press(page, "F10");
  // Held: two looks at the worklet a little apart find no more sound.
  const heard = await expectSilence(page, "under the player's menu");
  await press(page, "F10");
  // A stall of the loaded machine may make a gap meanwhile, but not one as long as the pause.
  const gap = (heard.gapFrames - before.gapFrames) / heard.rate * 1000, held = Date.now() - heldAt;
  check(gap < held / 2, `the ${held} ms under the player's menu counted as ${gap.toFixed(0)} ms of gaps`);
  check(await waitFor(async () => (await soundHeard(page)).loudQuanta > heard.loudQuanta, 10000),
        "the music did not go on after the player's menu");
}]);

// The browser lets sound start on a key or click that shows the player's
// intent only: not on Esc and not on a modifier alone. Until then the page
// asks for one. Each case: what the player does first, whether that starts
// the sound, and what starts it when not.
const FirstInputs = [
  ["a click", (page) => clickScreen(page, 160, 190), true],
  ["a letter", (page) => press(page, "KeyB"), true],
  ["Enter", (page) => press(page, "Enter"), true],
  ["Esc", (page) => press(page, "Escape"), false, (page) => press(page, "KeyB")],
  ["Shift", (page) => press(page, "ShiftLeft"), false, (page) => clickScreen(page, 160, 190)],
];
Tests.push(["the sound starts on the first key or click that the browser counts, and the page asks for one until then",
            async (page, {url}) => {
  const strict = await launchBrowser({gestureForSound: true});
  // Looks into the page as no player could: puppeteer's evaluate, and so
  // openGame's hooks, count as a gesture.
  const look = async (tab, expression) => {
    const session = tab.session || (tab.session = await tab.createCDPSession());
    return (await session.send("Runtime.evaluate", {expression, returnByValue: true})).result.value;
  };
  const hint = (tab) => look(tab, "!document.getElementById('sound-hint').hidden");
  try {
    for (const [first, doFirst, starts, doNext] of FirstInputs) {
      const tab = await (await strict.createBrowserContext()).newPage();
      await tab.setViewport({width: 800, height: 640});
      await tab.goto(url, {waitUntil: "load"});
      check(await waitFor(() => hint(tab), 30000), `${first}: no hint that sound needs a key or click`);
      await doFirst(tab);
      if (!starts) {
        check(!await look(tab, "navigator.userActivation.hasBeenActive") && await hint(tab),
              `${first} counts as the player's intent here: adjust the case`);
        await doNext(tab);
      }
      check(await waitFor(async () => !await hint(tab), 5000), `${first}: the hint stays after the input`);
      await expectSound(tab, first);
      await tab.browserContext().close();
    }
  } finally {
    await strict.close();
  }
}]);

// Files that do not arrive: the loading screen says which, instead of a black page.
for (const missing of ["keldoran.data", "keldoran.wasm"]) {
  Tests.push([`without ${missing} the loading screen says that the game could not load`, async (page, {browser}) => {
    const server = await serveFolder(path.join(build, "web"), {missing: [missing]});
    const visit = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
    try {
      const text = () => visit.$eval("#loading-text", (element) => element.textContent);
      check(await waitFor(async () => (await text()).includes("could not load"), 15000),
            `the loading screen shows "${await text()}"`);
    } finally {
      server.close();
      await visit.browserContext().close();
    }
  }]);
}

// Storage that fails: each case sets the page up before its scripts run; the
// page says so once and the game plays on.
const StorageFailures = [
  ["quota exceeded", "full", () => {
    IDBObjectStore.prototype.put = function() { throw new DOMException("Quota exceeded", "QuotaExceededError"); };
  }],
  ["site data blocked", "denied", () => {
    IDBFactory.prototype.open = function() { throw new DOMException("Access denied", "SecurityError"); };
  }],
  ["no IndexedDB", "no IndexedDB", () => { Object.defineProperty(window, "indexedDB", {value: undefined}); }],
];
for (const [what, reason, setup] of StorageFailures) {
  Tests.push([`${what}: the page says so once and the game plays on`, async (page) => {
    await waitForTrace(page, "PlayMusic file=MENU.AFM", 30000);
    // The settings form saves KELDORAN.CFG, twice; it must not reload into nothing.
    await page.select("#settings select[name=rate]", "22050");
    const notice = () => page.$eval("#notice", (element) => (element.hidden ? "" : element.textContent));
    for (let time = 0; time < 2; ++time) {
      await page.click("#settings button");
      check(await waitFor(async () => (await notice()).includes("settings could not be kept"), 5000),
            `no notice that the settings could not be kept (the page shows "${await notice()}")`);
    }
    const told = (await notice()).split(reason).length - 1;
    check(told === 1, `the notice tells "${reason}" ${told} times: "${await notice()}"`);
    page.keldoran.trace = [];
    await press(page, "KeyS");
    // The menu's idle display (after eight seconds without a key) may have
    // begun meanwhile: the key then waits through its fades for the menu.
    await waitForTrace(page, "MenuChoice choice=", 15000);
    await waitForTrace(page, "TYPE NUMBER OF EPISODE", 5000);
  }, {setup}]);
}

// How many tests run at once, each in a browser context of its own: most of
// a test's time is the game running in real time, which leaves cores idle.
// KELDORAN_WEB_JOBS overrides the count taken from the cores this process may use.
function poolSize() {
  const asked = Number.parseInt(process.env.KELDORAN_WEB_JOBS || "", 10);
  if (asked > 0) return asked;
  return Math.min(os.availableParallelism() + 1, 6);
}

// Runs one test in a fresh page; its report (the lines to print, whether it
// passed, the page's console errors), so that the reports print in the
// tests' order whatever order the tests end in.
async function runTest([name, test, options], browser, url) {
  let page = null;
  try {
    page = await openGame(browser, url, options);
    await test(page, {browser, url});
    return {passed: true, lines: [`PASS ${name}`], errors: page.keldoran.errors};
  } catch (error) {
    return {passed: false, lines: [`FAIL ${name}`, `     ${error.message}`], errors: page ? page.keldoran.errors : []};
  } finally {
    if (page) await page.browserContext().close().catch(() => {});
  }
}

async function main() {
  const server = await serveFolder(path.join(build, "web"));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchBrowser();
  let passed = 0, failed = 0;
  const consoleErrors = [];
  try {
    const chosen = Tests.filter(([name]) => name.includes(only));
    const reports = chosen.map(() => {
      const report = {};
      report.done = new Promise((resolve) => (report.settle = resolve));
      return report;
    });
    let next = 0;
    const worker = async () => {
      for (let index = next++; index < chosen.length; index = next++)
        reports[index].settle(await runTest(chosen[index], browser, url));
    };
    const workers = Array.from({length: Math.min(poolSize(), chosen.length)}, worker);
    for (const {done} of reports) {
      const report = await done;
      console.log(report.lines.join("\n"));
      if (report.passed) ++passed;
      else ++failed;
      consoleErrors.push(...report.errors);
    }
    await Promise.all(workers);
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
