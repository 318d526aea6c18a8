// Sound and idle cost of the browser build against the window build, in one
// run; see web_sound.sh.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serveFolder, launchBrowser, openGame, soundHeard, sleep, waitFor} = require("../tests/web/browser");

const build = path.resolve(process.argv[2] || "build");
// Another browser build to compare with, in the same run (an earlier version's web folder).
const otherWeb = process.argv[3] ? path.resolve(process.argv[3]) : null;
const source = path.resolve(__dirname, "..");
const Taps = 15;
const IdleSeconds = 15;
const PlaySeconds = 60;
// A sound after this much silence is an onset (as the browser's worklet counts them).
const OnsetSilenceMilliseconds = 50;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

function summary(delays) {
  if (!delays.length) return "no onsets heard";
  return `median ${median(delays).toFixed(0)} ms, mean ${(delays.reduce((a, b) => a + b, 0) / delays.length).toFixed(0)}` +
         ` ms, worst ${Math.max(...delays).toFixed(0)} ms (${delays.length} of ${Taps} heard)`;
}

// CPU seconds of a process (and its children when tree) so far, from /proc;
// by thread name with byThread ("type/thread").
function cpuSeconds(rootPid, byThread = false) {
  const parents = {};
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      parents[entry] = stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1];
    } catch (error) {
      // The process ended meanwhile.
    }
  }
  const inTree = (pid) => pid === String(rootPid) || (parents[pid] > "1" && inTree(parents[pid]));
  const seconds = {};
  for (const pid of Object.keys(parents).filter(inTree)) {
    let type = "browser";
    try {
      const match = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"));
      if (match) type = match[1];
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const stat = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, "utf8");
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        const name = byThread ? `${type}/${stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"))}` : "all";
        seconds[name] = (seconds[name] || 0) + (Number(fields[11]) + Number(fields[12])) / 100;
      }
    } catch (error) {
      // The process ended meanwhile.
    }
  }
  return seconds;
}

async function cpuShare(pid, seconds, byThread = false) {
  const before = cpuSeconds(pid, byThread);
  await sleep(seconds * 1000);
  const after = cpuSeconds(pid, byThread);
  const share = {};
  for (const name of Object.keys(after)) share[name] = (after[name] - (before[name] || 0)) / seconds;
  return share;
}

// The window build under Xvfb, its sound written by SDL's disk output into a
// pipe read here: the moment a block arrives is the moment the output took it.
async function windowBuild() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "keldoran-sound-"));
  const displayFile = path.join(work, "display");
  const xvfb = childProcess.spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  {stdio: ["ignore", "ignore", "ignore", fs.openSync(displayFile, "w")]});
  let game = null;
  try {
    if (!await waitFor(() => fs.readFileSync(displayFile, "utf8").trim() !== "", 10000)) throw new Error("no Xvfb");
    const display = `:${fs.readFileSync(displayFile, "utf8").trim()}`;
    const folder = path.join(work, "game");
    fs.mkdirSync(folder);
    for (const name of fs.readdirSync(path.join(build, "game")))
      if (fs.statSync(path.join(build, "game", name)).isFile())
        fs.copyFileSync(path.join(build, "game", name), path.join(folder, name));
    childProcess.execFileSync("sh", [path.join(source, "tools/default-config.sh"), path.join(folder, "KELDORAN.CFG"), "4"]);
    const pipe = path.join(work, "sound");
    childProcess.execFileSync("mkfifo", [pipe]);
    const env = {...process.env, DISPLAY: display, SDL_VIDEODRIVER: "x11", SDL_RENDER_DRIVER: "software",
                 SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: pipe};
    game = childProcess.spawn("./keldoran", [], {cwd: folder, env, stdio: "ignore"});
    const onsets = [];
    let silentSince = Date.now();
    const sound = fs.createReadStream(pipe);
    sound.on("data", (chunk) => {
      const now = Date.now();
      const samples = new Int16Array(chunk.buffer, chunk.byteOffset, chunk.length >> 1);
      if (samples.some((sample) => sample !== 0)) {
        if (silentSince !== null && now - silentSince >= OnsetSilenceMilliseconds) onsets.push(now);
        silentSince = null;
      } else if (silentSince === null) {
        silentSince = now;
      }
    });
    const xdotool = (...args) => childProcess.execFileSync("xdotool", args, {env});
    await sleep(12000);  // the intro
    let window = "";
    await waitFor(() => (window = String(childProcess.spawnSync("xdotool", ["search", "--name", "Keldoran"], {env}).stdout)
                                    .trim().split("\n")[0]) !== "", 10000);
    if (!window) throw new Error("the game's window did not open");
    xdotool("windowfocus", window);
    const idle = (await cpuShare(game.pid, IdleSeconds)).all;
    // A game of episode 1 with both players ready; then player 1 fires now and then.
    for (const [key, wait] of [["s", 1000], ["1", 4000], ["q", 500], ["o", 1500]]) {
      xdotool("key", key);
      await sleep(wait);
    }
    const delays = [];
    for (let tap = 0; tap < Taps; ++tap) {
      await waitFor(() => silentSince !== null && Date.now() - silentSince >= 300, 5000, 5);
      const heard = onsets.length;
      xdotool("keydown", "q");
      const pressed = Date.now();  // xdotool has sent the key when it ends
      if (await waitFor(() => onsets.length > heard, 1000, 2)) delays.push(onsets[heard] - pressed);
      xdotool("keyup", "q");
      await sleep(400);
    }
    sound.destroy();
    return {idle, delays};
  } finally {
    if (game) game.kill("SIGTERM");
    xvfb.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// The browser build: the page's keydown time against the worklet's onsets.
// Without isolation the sound goes to the worklet as messages.
async function browserBuild(web, isolated) {
  const server = await serveFolder(web, {isolated});
  const browser = await launchBrowser();
  try {
    // Where the time goes: the key on the page, the game starting the
    // effect (its trace line, on the page's clock), the output's latencies.
    const page = await openGame(browser, `http://127.0.0.1:${server.address().port}/`, {setup: () => {
      window.keldoranKeyTimes = [];
      window.keldoranEffectTimes = [];
      window.addEventListener("keydown", () => window.keldoranKeyTimes.push(Date.now()), true);
      const Context = window.AudioContext;
      window.AudioContext = function(options) { return (window.keldoranContext = new Context(options)); };
      let hooks;
      Object.defineProperty(window, "KeldoranHooks", {
        get: () => hooks,
        set: (value) => {
          const onTrace = value.onTrace;
          hooks = Object.assign(value, {onTrace: (line) => {
            if (line.includes("PlaySample")) window.keldoranEffectTimes.push(Date.now());
            if (onTrace) onTrace(line);
          }});
        },
      });
    }});
    await waitFor(() => page.keldoran.trace.some((line) => line.includes("PlayMusic file=MENU.AFM")), 30000);
    await sleep(2000);
    const share = await cpuShare(browser.process().pid, IdleSeconds, true);
    const idle = Object.values(share).reduce((a, b) => a + b, 0);
    const threads = Object.entries(share).sort((a, b) => b[1] - a[1]).slice(0, 8)
                      .map(([name, value]) => `${name.replace(/\d+$/, "")} ${(value * 100).toFixed(1)}%`);

    const press = async (tab, key, wait) => {
      await tab.keyboard.press(key);
      await sleep(wait);
    };
    for (const [key, wait] of [["KeyS", 1000], ["Digit1", 1500], ["KeyQ", 500], ["KeyO", 0]]) await press(page, key, wait);
    await waitFor(() => page.keldoran.trace.some((line) => line.includes("LevelStart")), 5000);
    await sleep(1000);
    const delays = [], toGame = [], toOutput = [];
    for (let tap = 0; tap < Taps; ++tap) {
      await sleep(400);
      await page.keyboard.down("KeyQ");
      const pressed = await page.evaluate(() => window.keldoranKeyTimes[window.keldoranKeyTimes.length - 1]);
      await sleep(300);
      await page.keyboard.up("KeyQ");
      const heard = await soundHeard(page);
      const onset = heard && heard.onsets.find((time) => time >= pressed && time - pressed < 1000);
      if (onset === undefined) continue;
      delays.push(onset - pressed);
      const started = await page.evaluate((after) => window.keldoranEffectTimes.find((time) => time >= after), pressed);
      if (started !== undefined && started <= onset) {
        toGame.push(started - pressed);
        toOutput.push(onset - started);
      }
    }
    const output = await page.evaluate(() => {
      const context = window.keldoranContext;
      return context ? {base: context.baseLatency, output: context.outputLatency, rate: context.sampleRate} : null;
    });

    await page.browserContext().close();

    // Four players, steered now and then so that they keep moving.
    const play = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
    await waitFor(() => play.keldoran.trace.some((line) => line.includes("PlayMusic file=MENU.AFM")), 30000);
    for (const [key, wait] of [["KeyP", 100], ["KeyP", 100], ["KeyS", 1000], ["Digit2", 1500]])
      await press(play, key, wait);
    for (const key of ["KeyQ", "KeyO", "Space", "Digit7"]) await press(play, key, 0);
    await waitFor(() => play.keldoran.trace.some((line) => line.includes("LevelStart")), 5000);
    const before = await soundHeard(play);
    await play.evaluate(() => { window.keldoranPresents = []; });
    const steering = ["KeyD", "KeyS", "KeyA", "KeyW", "KeyL", "Semicolon", "Quote", "KeyP", "ArrowRight",
                      "ArrowDown", "ArrowLeft", "ArrowUp", "Digit4", "Digit5", "Digit6", "Digit8"];
    for (let step = 0; step < PlaySeconds * 2; ++step) await press(play, steering[(step * 5) % steering.length], 500);
    const after = await soundHeard(play);
    const frames = await play.evaluate(() => window.keldoranPresents.length);
    return {path: after.path, idle, threads, delays, toGame, toOutput, output, frames, 
            queue: after.queuedFrames === undefined ? null : after.queuedFrames / after.rate * 1000,
            gaps: after.gaps - before.gaps, gapMilliseconds: (after.gapFrames - before.gapFrames) / after.rate * 1000};
  } finally {
    await browser.close();
    server.close();
  }
}

async function main() {
  console.log(`load average at the start: ${os.loadavg().map((load) => load.toFixed(1)).join(", ")} (${os.cpus().length} cores)`);
  const window = await windowBuild();
  console.log(`key to sound, window build (key sent to the block with the effect taken by SDL's output): ` +
              summary(window.delays));
  console.log(`CPU while the menu idles, window build: ${(window.idle * 100).toFixed(1)}% of a core`);
  const webs = [[path.join(build, "web"), "browser build"]];
  if (otherWeb) webs.push([otherWeb, `browser build in ${otherWeb}`]);
  for (const [web, isolated] of webs.flatMap((entry) => [[entry, true], [entry, false]])) {
    const page = await browserBuild(web[0], isolated);
    console.log(`${web[1]}, ${isolated ? "isolated page" : "page without isolation"} (sound through the ${page.path}):`);
    console.log(`  key to sound (keydown on the page to the worklet's quantum with the effect): ${summary(page.delays)}; ` +
                `${(median(page.delays) - median(window.delays)).toFixed(0)} ms over the window build's median ` +
                `(goal: at most 20 ms)`);
    console.log(`  of which key to the game starting the effect: median ${median(page.toGame).toFixed(0)} ms; ` +
                `the effect started to the output's block with it: median ${median(page.toOutput).toFixed(0)} ms; ` +
                (page.output ? `the output's own latency after that: base ${(page.output.base * 1000).toFixed(1)} ms, ` +
                               `output ${(page.output.output * 1000).toFixed(1)} ms, a block of 128 frames = ` +
                               `${(128000 / page.output.rate).toFixed(1)} ms at ${page.output.rate} Hz` : "no context seen"));
    console.log(`  gaps in ${PlaySeconds} s of four-player play: ${page.gaps} (${page.gapMilliseconds.toFixed(0)} ms of ` +
                `silence), at ${(page.frames / PlaySeconds).toFixed(1)} frames a second; ` +
                (page.queue === null ? "nothing queued ahead (mixed as played)" :
                                       `queue at the end ${page.queue.toFixed(0)} ms`));
    console.log(`  CPU while the menu idles: ${(page.idle * 100).toFixed(1)}% of a core (all chromium processes), ` +
                `${(page.idle / window.idle).toFixed(1)} times the window build's (goal: at most 3)`);
    console.log(`  busiest threads: ${page.threads.join(", ")}`);
  }
  console.log(`load average at the end: ${os.loadavg().map((load) => load.toFixed(1)).join(", ")}`);
}

main().catch((error) => {
  console.error(error.stack);
  process.exitCode = 1;
});
