// Serves the browser build from a folder on 127.0.0.1, with the headers that
// isolate the page (COOP and COEP), without which the page may not share
// memory with its audio thread.
// As a program: node tools/web-server.js FOLDER [PORT]   (port 0: any free one)
// As a module: serveFolder(folder, {missing, isolated}) resolves to the
// listening server; the names in missing are answered as not there.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const Types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".svg": "image/svg+xml", ".png": "image/png",
               ".webmanifest": "application/manifest+json"};

const IsolationHeaders = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"};

function serveFolder(folder, {missing = [], isolated = true, port = 0} = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch (error) {
      name = "";
    }
    const file = path.join(root, name === "/" ? "index.html" : path.normalize(name));
    if (!name || !file.startsWith(root + path.sep) || missing.includes(path.basename(file)) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {"Content-Type": Types[path.extname(file)] || "application/octet-stream",
                             ...(isolated ? IsolationHeaders : {})});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = {serveFolder};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node tools/web-server.js FOLDER [PORT]");
    process.exit(2);
  }
  serveFolder(folder, {port: Number(port || 0)}).then(
    (server) => console.log(`Keldoran in the browser: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`),
    (error) => {
      console.error(`cannot serve ${folder}: ${error.message}`);
      process.exit(1);
    });
}
