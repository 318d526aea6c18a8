// The page around the game: its console text, the full-screen button and the
// sound settings. Tests and the benchmark hook into Module before the game
// starts (onTrace, onPresent).
var Module = Object.assign({
  canvas: document.getElementById("screen"),
  arguments: [],
  print: (text) => { document.getElementById("console").textContent += text + "\n"; console.log(text); },
  printErr: (text) => console.warn(text),
  onGameFolderReady: () => {
    const settings = Module._KeldoranSettings();
    const form = document.getElementById("settings");
    form.card.value = String(settings >> 16);
    form.rate.value = String(settings & 0xffff);
  },
  onGameEnd: (code) => {
    Module.print(code === 0 ? "\nThe game has ended. Reload the page to play again."
                            : "\nThe game stopped with code " + code + ". Reload the page to try again.");
  },
}, window.KeldoranHooks || {});

document.getElementById("fullscreen").addEventListener("click", () => {
  document.getElementById("stage").requestFullscreen().catch(() => {});
  document.getElementById("screen").focus();
});

document.getElementById("settings").addEventListener("submit", (event) => {
  event.preventDefault();
  const form = event.target;
  Module._KeldoranSaveSettings(Number(form.card.value), Number(form.rate.value));
  Module.whenSaved(() => location.reload());
});
