// The page around the game: loading progress and errors, its console text,
// notices, the touch controls, full screen, the sound settings and the
// player's files. Tests and the benchmark hook into Module before the game
// starts (onTrace, onPresent).
"use strict";

const byId = (id) => document.getElementById(id);

// Each notice once, as a line of its own.
function showNotice(text) {
  const notice = byId("notice");
  const lines = notice.hidden ? [] : notice.textContent.split("\n");
  if (!lines.includes(text)) notice.textContent = [...lines, text].join("\n");
  notice.hidden = false;
}

// A file of the game that did not load: said on the page, never a black page.
function showLoadError(what) {
  byId("loading-text").textContent = `Keldoran could not load ${what}. Check the connection and reload the page.`;
  byId("loading-progress").hidden = true;
  document.body.classList.add("load-failed");
}

var Module = Object.assign({
  canvas: byId("screen"),
  arguments: [],
  print: (text) => { byId("console").textContent += text + "\n"; console.log(text); },
  printErr: (text) => console.warn(text),
  // "Downloading data... (loaded/total)" while the data package comes in.
  setStatus: (text) => {
    const progress = /\((\d+)\/(\d+)\)/.exec(text);
    if (progress && Number(progress[2]) > 0) {
      byId("loading-progress").max = Number(progress[2]);
      byId("loading-progress").value = Number(progress[1]);
    }
  },
  onAbort: (reason) => {
    if (!Module.calledRun) showLoadError("its program, keldoran.wasm");
    else showNotice(`The game stopped unexpectedly (${reason}). Reload the page to play again.`);
  },
  onGameFolderReady: () => {
    document.body.classList.add("ready");
    const settings = Module._KeldoranSettings();
    const form = byId("settings");
    form.card.value = String(settings >> 16);
    form.rate.value = String(settings & 0xffff);
    form.querySelector("fieldset").disabled = false;
    byId("files").disabled = false;
  },
  onStorageFailure: (text) => showNotice(text + " The game plays on; use Export to take your files with you."),
  onSoundWaiting: () => { byId("sound-hint").hidden = false; },
  onSoundRunning: () => { byId("sound-hint").hidden = true; },
  onGameEnd: (code) => {
    document.body.classList.add("ended");
    Module.print(code === 0 ? "\nThe game has ended. Reload the page to play again."
                            : "\nThe game stopped with code " + code + ". Reload the page to try again.");
  },
}, window.KeldoranHooks || {});

// A script that does not arrive, or a download of the data package that
// fails (its loader throws), before the game runs.
window.addEventListener("error", (event) => {
  const script = event.target && event.target.src;
  if (script) showLoadError(script.slice(script.lastIndexOf("/") + 1));
  else if (!Module.calledRun) showLoadError(`its files (${event.message})`);
}, true);

// The game's own pointer and buttons: no browser menu over the screen.
byId("screen").addEventListener("contextmenu", (event) => event.preventDefault());

// Full screen fills the display with the picture; the keyboard lock keeps Esc
// for the game (held, it still leaves full screen).
byId("fullscreen").addEventListener("click", async () => {
  try {
    await byId("stage").requestFullscreen();
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(["Escape"]);
  } catch (error) {
    console.warn("Full screen: " + error);
  }
  byId("screen").focus();
});

// The touch controls: shown once the page is touched (or on a touch screen),
// hidden again when a real key or a pad is used.
const showTouch = (shown) => document.body.classList.toggle("touch", shown);
if (window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0) showTouch(true);
window.addEventListener("touchstart", () => showTouch(true), {passive: true});
window.addEventListener("keydown", (event) => { if (event.isTrusted) showTouch(false); });
Module.onPadUsed = () => showTouch(false);

function pressTouchControl(button, pressed) {
  if (!Module.calledRun || document.body.classList.contains("ended")) return;
  if (button.dataset.pad !== undefined) {
    Module._KeldoranTouchButton(Number(button.dataset.pad), pressed ? 1 : 0);
  } else if (button.dataset.fire !== undefined) {
    if (pressed) Module._KeldoranTouchFire(Number(button.dataset.fire));
  } else {
    const init = {code: button.dataset.code, key: button.dataset.key, bubbles: true};
    window.dispatchEvent(new KeyboardEvent(pressed ? "keydown" : "keyup", init));
  }
}
for (const button of byId("touch").querySelectorAll("button")) {
  for (const [type, pressed] of [["touchstart", true], ["touchend", false], ["touchcancel", false]]) {
    button.addEventListener(type, (event) => {
      event.preventDefault();  // no mouse events, no zoom on a double tap
      pressTouchControl(button, pressed);
    });
  }
  // A mouse works the controls too (a tablet with a mouse, a desktop test).
  button.addEventListener("mousedown", () => pressTouchControl(button, true));
  button.addEventListener("mouseup", () => pressTouchControl(button, false));
  button.addEventListener("mouseleave", () => pressTouchControl(button, false));
}

byId("settings").addEventListener("submit", (event) => {
  event.preventDefault();
  const form = event.target;
  Module._KeldoranSaveSettings(Number(form.card.value), Number(form.rate.value));
  Module.whenSaved((kept) => {
    if (kept) location.reload();
    else showNotice("The settings could not be kept in this browser, so the game goes on as it is.");
  });
});

// The player's files (edited levels, high scores) as one download.
const PlayersFile = /^(level[1-9]\.dat|KELDORAN\.HSC)$/i;
byId("export").addEventListener("click", () => {
  const files = Module.savedFiles().filter((name) => PlayersFile.test(name))
                  .filter((name) => Module.FS.analyzePath("/game/" + name).exists)
                  .map((name) => ({name, bytes: Module.FS.readFile("/game/" + name)}));
  if (files.length === 0) {
    showNotice("There are no edited levels or high scores to export yet.");
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(KeldoranArchive.makeArchive(files));
  link.download = "keldoran-files.zip";
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  if (Module.onDownload) Module.onDownload(link.download, files.length);
});

// Uploads of an exported archive or of single files; the game restarts with them.
function importFile(name, bytes) {
  const nameBytes = new TextEncoder().encode(name);
  const at = Module._malloc(nameBytes.length + 1 + bytes.length);
  Module.HEAPU8.set(nameBytes, at);
  Module.HEAPU8[at + nameBytes.length] = 0;
  Module.HEAPU8.set(bytes, at + nameBytes.length + 1);
  const error = Module._KeldoranImportFile(at, at + nameBytes.length + 1, bytes.length);
  Module._free(at);
  return error;
}

byId("import").addEventListener("change", async (event) => {
  const problems = [];
  let imported = 0;
  for (const file of event.target.files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let entries;
    try {
      entries = /\.zip$/i.test(file.name) ? KeldoranArchive.readArchive(bytes) : [{name: file.name, bytes}];
    } catch (error) {
      problems.push(`${file.name}: ${error.message}`);
      continue;
    }
    for (const entry of entries) {
      if (!PlayersFile.test(entry.name)) {
        problems.push(`${entry.name}: not a level file (level1.dat to level9.dat) or KELDORAN.HSC`);
      } else if (importFile(entry.name, entry.bytes) !== 0) {
        problems.push(`${entry.name}: could not be saved`);
      } else {
        ++imported;
      }
    }
  }
  event.target.value = "";
  Module.whenSaved((kept) => {
    if (problems.length > 0) showNotice(`Imported ${imported} file(s). Not imported: ${problems.join("; ")}.`);
    else if (kept && imported > 0) location.reload();
  });
});

if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("service-worker.js").catch((error) => console.warn("Offline play: " + error));
}
