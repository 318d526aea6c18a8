// The page's side of the saved files: /saved is IndexedDB's copy, read in
// before the game starts and written back whenever the game saved a file.
mergeInto(LibraryManager.library, {
  $WebStorage__deps: ["$FS", "$IDBFS"],
  $WebStorage__postset: "Module.whenSaved = WebStorage.whenSaved; addOnPreRun(WebStorage.load);",
  $WebStorage: {
    saving: false,
    again: false,        // files saved while IndexedDB was being written
    waiting: [],         // callbacks for when everything is in IndexedDB

    load: function() {
      FS.mkdir("/saved");
      FS.mount(IDBFS, {}, "/saved");
      addRunDependency("saved-files");
      FS.syncfs(true, (error) => {
        if (error) console.warn("Saved files not available: " + error);
        removeRunDependency("saved-files");
      });
    },

    save: function() {
      if (WebStorage.saving) {
        WebStorage.again = true;
        return;
      }
      WebStorage.saving = true;
      FS.syncfs(false, (error) => {
        if (error) console.warn("Files not kept for the next visit: " + error);
        WebStorage.saving = false;
        if (WebStorage.again) {
          WebStorage.again = false;
          WebStorage.save();
          return;
        }
        const waiting = WebStorage.waiting;
        WebStorage.waiting = [];
        waiting.forEach((callback) => callback());
      });
    },

    // Calls back once every file saved so far is in IndexedDB.
    whenSaved: function(callback) {
      if (WebStorage.saving) WebStorage.waiting.push(callback);
      else callback();
    },
  },
  WebStorageSave__deps: ["$WebStorage"],
  WebStorageSave: function() { WebStorage.save(); },
});
