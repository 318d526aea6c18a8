// Makes the README's pictures of the browser build: the page in Debian's
// chromium, wider than 4:3, with the menu and with four players at play.
// Usage: node tools/web-screenshots.js [BUILD_DIR]   (after make web web-test-deps)
"use strict";
const path = require("path");
const {serveFolder, launchBrowser, openGame, sleep, waitFor} = require("../tests/web/browser");

const build = path.resolve(process.argv[2] || "build");
const docs = path.join(__dirname, "..", "docs");

async function main() {
  const server = await serveFolder(path.join(build, "web"));
  const browser = await launchBrowser();
  try {
    const page = await openGame(browser, `http://127.0.0.1:${server.address().port}/`);
    await page.setViewport({width: 960, height: 600});
    await waitFor(() => page.keldoran.trace.some((line) => line.includes("PlayMusic file=MENU.AFM")), 30000);
    await sleep(1500);
    await page.screenshot({path: path.join(docs, "web-menu.png")});
    for (const key of ["KeyP", "KeyP", "KeyS"]) await page.keyboard.press(key);
    await sleep(1000);
    await page.keyboard.press("Digit2");
    await sleep(1500);
    for (const key of ["KeyQ", "KeyO", "Space", "Digit7"]) await page.keyboard.press(key);
    await sleep(800);
    for (const key of ["KeyD", "KeyL", "ArrowRight", "Digit4"]) await page.keyboard.press(key);
    await sleep(700);
    for (const key of ["KeyS", "Semicolon", "ArrowUp", "Digit8", "KeyQ", "KeyO"]) await page.keyboard.press(key);
    await sleep(400);
    await page.screenshot({path: path.join(docs, "web-play.png")});
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`screenshots in ${docs}`);
}

main().catch((error) => {
  console.error(error.stack);
  process.exitCode = 1;
});
