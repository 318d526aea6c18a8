// The page's side of the saved files. Each file the game saves is put into
// IndexedDB as a record of its own, so that two tabs never remove each
// other's files; the records keep the layout of earlier versions (Emscripten's
// IDBFS under "/saved"), whose files are read as before. A tab tells the
// others of every file it kept, and they take it into their game folder, so
// that a later read-change-write (the high scores) starts from it.
// When IndexedDB is missing, blocked or full, the page says so once
// (Module.onStorageFailure) and the game plays on without keeping files.
mergeInto(LibraryManager.library, {
  $WebStorage__deps: ["$FS"],
  $WebStorage__postset: "Module.whenSaved = WebStorage.whenSaved; Module.savedFiles = WebStorage.savedFiles; " +
                        "addOnPreRun(WebStorage.load);",
  $WebStorage: {
    DatabaseName: "/saved",
    StoreName: "FILE_DATA",
    Version: 21,
    FileMode: 0o100644,

    database: null,    // open once the saved files were read; null without storage
    saved: null,       // a Set: the player's files kept on earlier visits, saved since, here or in another tab
    writing: 0,        // puts not finished yet
    batchFailed: false,  // a put failed since writing was last 0
    waiting: [],       // callbacks for when no put is pending
    failureShown: false,
    channel: null,

    // The one notice of a visit, with the reason in the browser's words.
    fail: function(what, error) {
      const reason = error && error.name === "QuotaExceededError" ? "the browser's storage for this site is full"
                     : error ? String(error.message || error.name || error) : "unknown reason";
      console.warn(what + ": " + reason);
      if (WebStorage.failureShown) return;
      WebStorage.failureShown = true;
      if (Module.onStorageFailure) Module.onStorageFailure(what + ": " + reason + ".");
    },

    // A plain file name of the game folder (no folder, no path tricks).
    plainName: function(name) { return typeof name === "string" && /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$/.test(name); },

    // Writes bytes to folder/name through a temporary and a rename, so that
    // a file the game has open keeps what it had.
    place: function(folder, name, bytes) {
      const temporary = folder + "/." + name + ".arriving";
      FS.writeFile(temporary, bytes);
      FS.rename(temporary, folder + "/" + name);
    },

    open: function(callback) {
      let request;
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
        request = indexedDB.open(WebStorage.DatabaseName, WebStorage.Version);
      } catch (error) {
        callback(null, error);
        return;
      }
      request.onupgradeneeded = () => {
        const database = request.result;
        const store = database.objectStoreNames.contains(WebStorage.StoreName)
                        ? request.transaction.objectStore(WebStorage.StoreName)
                        : database.createObjectStore(WebStorage.StoreName);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
      };
      request.onsuccess = () => callback(request.result, null);
      request.onerror = () => callback(null, request.error);
    },

    // Before main: the saved files into /saved, which the game folder lays
    // over the packed data.
    load: function() {
      WebStorage.saved = new Set();
      FS.mkdir("/saved");
      addRunDependency("saved-files");
      let done = false;
      const finish = (error) => {
        if (done) return;
        done = true;
        if (error) WebStorage.fail("Your files cannot be kept in this browser", error);
        removeRunDependency("saved-files");
      };
      WebStorage.open((database, error) => {
        if (!database) return finish(error);
        let transaction;
        try {
          transaction = database.transaction(WebStorage.StoreName, "readonly");
          const request = transaction.objectStore(WebStorage.StoreName).openCursor();
          request.onsuccess = () => {
            const cursor = request.result;
            if (!cursor) return;
            WebStorage.take("/saved", cursor.key, cursor.value);
            cursor.continue();
          };
        } catch (error) {
          return finish(error);
        }
        transaction.oncomplete = () => {
          WebStorage.database = database;
          WebStorage.listen();
          finish(null);
        };
        transaction.onabort = () => finish(transaction.error);
      });
    },

    // One record into folder, if it is a file of the game folder.
    take: function(folder, key, record) {
      const name = typeof key === "string" && key.startsWith("/saved/") ? key.slice(7) : null;
      if (!WebStorage.plainName(name) || !record || !(record.contents instanceof Uint8Array)) return;
      if (typeof record.mode === "number" && !FS.isFile(record.mode)) return;
      WebStorage.place(folder, name, record.contents);
      WebStorage.saved.add(name);
    },

    // Files another tab kept, straight into the game folder.
    listen: function() {
      if (typeof BroadcastChannel === "undefined") return;
      WebStorage.channel = new BroadcastChannel("keldoran-saved-files");
      WebStorage.channel.onmessage = (event) => {
        const data = event.data || {};
        if (FS.analyzePath("/game").exists) WebStorage.take("/game", "/saved/" + data.name, data.record);
      };
    },

    // Puts one file's record; tells the other tabs once it is in.
    keep: function(name, bytes) {
      WebStorage.saved.add(name);
      if (!WebStorage.database) {
        WebStorage.fail("Your files cannot be kept in this browser", null);
        WebStorage.batchFailed = true;
        WebStorage.settle();
        return;
      }
      if (WebStorage.writing++ === 0) WebStorage.batchFailed = false;
      const record = {timestamp: new Date(), mode: WebStorage.FileMode, contents: bytes};
      let finished = false;
      const finish = (error) => {
        if (finished) return;
        finished = true;
        --WebStorage.writing;
        if (error) {
          WebStorage.batchFailed = true;
          WebStorage.fail(name + " was not kept for the next visit", error);
        } else {
          if (WebStorage.channel) WebStorage.channel.postMessage({name: name, record: record});
        }
        WebStorage.settle();
      };
      try {
        const transaction = WebStorage.database.transaction(WebStorage.StoreName, "readwrite");
        transaction.oncomplete = () => finish(null);
        transaction.onabort = () => finish(transaction.error || new Error("the write was aborted"));
        transaction.objectStore(WebStorage.StoreName).put(record, "/saved/" + name);
      } catch (error) {
        finish(error);
      }
    },

    settle: function() {
      if (WebStorage.writing > 0) return;
      const waiting = WebStorage.waiting;
      WebStorage.waiting = [];
      waiting.forEach((callback) => callback(!WebStorage.batchFailed));
    },

    // Calls back (true when every file was kept) once no file is being put.
    whenSaved: function(callback) {
      if (WebStorage.writing > 0) WebStorage.waiting.push(callback);
      else callback(!!WebStorage.database && !WebStorage.batchFailed);
    },

    // The names of the player's files, for the export.
    savedFiles: function() { return Array.from(WebStorage.saved).sort(); },
  },

  WebStorageKeep__deps: ["$WebStorage"],
  WebStorageKeep: function(name, bytes, size) {
    WebStorage.keep(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
});
