// Screens of the headless backend to compare the browser's with: the game
// folder of the native build run by keldoran-headless with a script.
"use strict";
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

// The RGB triples of a 320 x 200 PNG as the headless backend writes it
// (RGB, 8 bits, every row with filter type 0).
function decodePng(file) {
  const data = fs.readFileSync(file);
  const parts = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    if (data.toString("latin1", at + 4, at + 8) === "IDAT") parts.push(data.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const rgb = Buffer.alloc(320 * 200 * 3);
  for (let y = 0; y < 200; ++y) {
    if (raw[y * 961] !== 0) throw new Error(`${file}: row ${y} is filtered`);
    raw.copy(rgb, y * 960, y * 961 + 1, (y + 1) * 961);
  }
  return rgb;
}

// Runs script (screenshot names without folder) in a copy of build/game with
// the browser's default settings; returns {name: rgb} for the screenshots.
function headlessScreens(build, script) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "keldoran-headless-"));
  try {
    for (const name of fs.readdirSync(path.join(build, "game"))) {
      const file = path.join(build, "game", name);
      if (fs.statSync(file).isFile() && !/^KELDORAN\.(CFG|HSC)$/.test(name)) fs.copyFileSync(file, path.join(folder, name));
    }
    // Sound Blaster 16, 220h, IRQ 5, DMA 1, 44100 Hz: the page's default.
    fs.writeFileSync(path.join(folder, "KELDORAN.CFG"), Buffer.from([4, 0x20, 2, 5, 1, 0x44, 0xac, 0, 0]));
    fs.writeFileSync(path.join(folder, "script.txt"), script);
    try {
      execFileSync(path.resolve(build, "keldoran-headless"), ["--script", "script.txt", "--max-seconds", "60"],
                   {cwd: folder, stdio: "ignore"});
    } catch (error) {
      // The time limit ends the run (exit code 124); the screenshots are what counts.
    }
    const screens = {};
    for (const match of script.matchAll(/^screenshot (\S+)\.png$/gm))
      screens[match[1]] = decodePng(path.join(folder, match[1] + ".png"));
    return screens;
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

module.exports = {decodePng, headlessScreens};
