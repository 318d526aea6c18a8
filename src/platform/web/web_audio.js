// The page's side of the audio output: an AudioContext at the game's rate
// whose audio thread runs the mixer (keldoran-mixer.wasm) in an
// AudioWorklet. The game's sound kit sends the mixer what it does as
// commands (messages, in order); the audio thread mixes each block as it
// plays it, so nothing is queued ahead and a busy page cannot make a gap.
// Where the page has no worklet (an insecure origin) the same mixer runs on
// the page, pulled by a ScriptProcessor. Browsers start the sound on the
// first key or click only.
mergeInto(LibraryManager.library, {
  $WebAudio: {
    context: null,
    mixerBytes: null,  // a promise of the mixer module's bytes, fetched once
    deliver: null,     // hands a message to the mixer once it runs
    pending: [],       // messages sent before that, in order
    stats: null,       // a promise of the mixer's counts
    statsWanted: [],   // who waits for the worklet's counts

    // Runs the mixer module and keeps the counts that a listener cares
    // about: the gaps (the output's clock fell behind the wall clock for
    // good: time the audio thread lost, as when it missed its turn) and the
    // onsets (a sound after at least 50 ms of silence, by Date.now(), which
    // the page's clock can be compared with). The worklet and the page share it.
    hostMixer: function(instance, rate, path) {
      const mixer = instance.exports;
      if (mixer._initialize) mixer._initialize();
      const stats = {path: path, gaps: 0, gapFrames: 0, loudQuanta: 0, onsets: [], damaged: 0};
      let held = false, silentQuanta = 1000, frames = 0, firstAt = 0;
      // How far the output's clock is behind the wall clock at the least, in
      // this second and the last (the output takes blocks in bursts): lost
      // time shows as the least growing from one second to the next.
      let leastBehind = Infinity, secondFrames = 0, floor = null;
      const listen = (left, right) => {
        const now = Date.now();
        if (frames === 0) firstAt = now;
        leastBehind = Math.min(leastBehind, now - firstAt - frames * 1000 / rate);
        frames += left.length;
        secondFrames += left.length;
        if (secondFrames >= rate) {
          const lost = floor === null ? 0 : leastBehind - floor;
          if (lost > 2 * left.length * 1000 / rate) {
            ++stats.gaps;
            stats.gapFrames += Math.round(lost * rate / 1000);
          }
          floor = leastBehind;
          leastBehind = Infinity;
          secondFrames = 0;
        }
        let loud = false;
        for (let i = 0; i < left.length && !loud; ++i) loud = left[i] !== 0 || right[i] !== 0;
        if (!loud) {
          ++silentQuanta;
          return;
        }
        ++stats.loudQuanta;
        if (silentQuanta * left.length >= rate / 20) {
          stats.onsets.push(now);
          if (stats.onsets.length > 100) stats.onsets.shift();
        }
        silentQuanta = 0;
      };
      return {
        stats: stats,
        // The kit's commands (bytes), the hold or the player's volumes.
        message: function(data) {
          if (data instanceof ArrayBuffer) {
            const at = mixer.KeldoranMixerInput(data.byteLength);
            new Uint8Array(mixer.memory.buffer, at, data.byteLength).set(new Uint8Array(data));
            if (!mixer.KeldoranMixerApply(data.byteLength)) ++stats.damaged;
          } else if ("hold" in data) {
            held = data.hold;
          } else if ("gains" in data) {
            mixer.KeldoranMixerGains(data.gains[0], data.gains[1]);
          }
        },
        // A held game's music and effects do not move on.
        render: function(left, right) {
          if (held) {
            left.fill(0);
            right.fill(0);
          } else {
            const at = mixer.KeldoranMixerRender(left.length);
            const samples = new Int16Array(mixer.memory.buffer, at, left.length * 2);
            for (let i = 0; i < left.length; ++i) {
              left[i] = samples[2 * i] / 32768;
              right[i] = samples[2 * i + 1] / 32768;
            }
          }
          listen(left, right);
        },
      };
    },

    // What the mixer module asks of its host: nothing it needs to work.
    mixerImports: function(module) {
      const imports = {};
      for (const wanted of WebAssembly.Module.imports(module)) {
        if (wanted.kind !== "function") continue;
        imports[wanted.module] = imports[wanted.module] || {};
        imports[wanted.module][wanted.name] = () => 0;
      }
      return imports;
    },

    workletSource: function() {
      return `
        const hostMixer = ${WebAudio.hostMixer.toString()};
        const mixerImports = ${WebAudio.mixerImports.toString()};
        class KeldoranOutput extends AudioWorkletProcessor {
          constructor(options) {
            super();
            const module = new WebAssembly.Module(options.processorOptions.mixer);
            this.mixer = hostMixer(new WebAssembly.Instance(module, mixerImports(module)), sampleRate, "worklet");
            this.port.onmessage = (event) => {
              if (event.data === "stats") this.port.postMessage(this.mixer.stats);
              else this.mixer.message(event.data);
            };
          }
          process(inputs, outputs) {
            this.mixer.render(outputs[0][0], outputs[0][1]);
            return true;
          }
        }
        registerProcessor("keldoran-output", KeldoranOutput);`;
    },

    // Starts the mixer in the worklet; what it counted comes by message.
    startWorklet: function(context, bytes) {
      const url = URL.createObjectURL(new Blob([WebAudio.workletSource()], {type: "text/javascript"}));
      return context.audioWorklet.addModule(url).then(() => {
        if (WebAudio.context !== context) return;
        const node = new AudioWorkletNode(context, "keldoran-output", {
          numberOfInputs: 0,
          outputChannelCount: [2],
          processorOptions: {mixer: bytes},
        });
        node.port.onmessage = (event) => {
          for (const resolve of WebAudio.statsWanted.splice(0)) resolve(event.data);
        };
        node.connect(context.destination);
        WebAudio.stats = () => new Promise((resolve) => {
          WebAudio.statsWanted.push(resolve);
          node.port.postMessage("stats");
        });
        return (message) => node.port.postMessage(message);
      });
    },

    // Starts the mixer on the page, pulled by a ScriptProcessor.
    startOnPage: function(context, bytes) {
      return WebAssembly.compile(bytes).then((module) => WebAssembly.instantiate(module, WebAudio.mixerImports(module)))
        .then((instance) => {
          if (WebAudio.context !== context) return;
          const host = WebAudio.hostMixer(instance, context.sampleRate, "page");
          const processor = context.createScriptProcessor(1024, 0, 2);
          processor.onaudioprocess = (event) =>
            host.render(event.outputBuffer.getChannelData(0), event.outputBuffer.getChannelData(1));
          processor.connect(context.destination);
          WebAudio.stats = () => Promise.resolve(host.stats);
          return host.message;
        });
    },

    send: function(message) {
      if (WebAudio.deliver) WebAudio.deliver(message);
      else WebAudio.pending.push(message);
    },

    resume: function() {
      if (WebAudio.context && WebAudio.context.state === "suspended") WebAudio.context.resume();
    },
  },

  WebAudioOpen__deps: ["$WebAudio"],
  WebAudioOpen: function(rate) {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return false;
    let context;
    try {
      context = new AudioContextType({sampleRate: rate, latencyHint: "interactive"});
    } catch (error) {
      return false;
    }
    WebAudio.context = context;
    WebAudio.deliver = WebAudio.stats = null;
    WebAudio.pending = [];
    if (!WebAudio.mixerBytes) {
      WebAudio.mixerBytes = fetch("keldoran-mixer.wasm").then((response) => {
        if (!response.ok) throw new Error(`keldoran-mixer.wasm: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
      });
    }
    WebAudio.mixerBytes
      .then((bytes) => context.audioWorklet ? WebAudio.startWorklet(context, bytes) : WebAudio.startOnPage(context, bytes))
      .then((deliver) => {
        if (!deliver || WebAudio.context !== context) return;
        WebAudio.deliver = deliver;
        for (const message of WebAudio.pending.splice(0)) deliver(message);
      })
      .catch((error) => {
        // The next opening tries again.
        WebAudio.mixerBytes = null;
        console.error(`Keldoran plays without sound: ${error}`);
      });
    // Any key or click may start it (the browser decides which count: Esc
    // does not); the page asks for one until the sound runs.
    for (const type of ["keydown", "keyup", "mousedown", "pointerup", "touchend", "click"])
      window.addEventListener(type, WebAudio.resume, true);
    const tell = () => {
      const hook = context.state === "running" ? Module.onSoundRunning : Module.onSoundWaiting;
      if (hook && WebAudio.context === context) hook();
    };
    context.onstatechange = tell;
    tell();
    // For the tests and the benchmark: where the mixer runs, what it counted,
    // the rate and the output's latencies (a promise; null until the mixer runs).
    Module.keldoranAudio = () => {
      if (!WebAudio.stats || WebAudio.context !== context) return Promise.resolve(null);
      return WebAudio.stats().then((stats) => Object.assign(stats, {
        rate: context.sampleRate, baseLatency: context.baseLatency, outputLatency: context.outputLatency}));
    };
    return true;
  },

  WebAudioClose__deps: ["$WebAudio"],
  WebAudioClose: function() {
    if (!WebAudio.context) return;
    WebAudio.context.close();
    if (Module.onSoundRunning) Module.onSoundRunning();  // nothing to wait for any more
    WebAudio.context = WebAudio.deliver = WebAudio.stats = null;
    WebAudio.pending = [];
  },

  WebAudioSend__deps: ["$WebAudio"],
  WebAudioSend: function(commands, count) {
    WebAudio.send(HEAPU8.slice(commands, commands + count).buffer);
  },

  WebAudioHold__deps: ["$WebAudio"],
  WebAudioHold: function(held) {
    WebAudio.send({hold: !!held});
  },

  WebAudioGains__deps: ["$WebAudio"],
  WebAudioGains: function(music, effects) {
    WebAudio.send({gains: [music, effects]});
  },
});
