// The page's side of the audio output: an AudioContext at the game's rate
// and an AudioWorklet that plays what the game mixes. In a cross-origin
// isolated page the worklet reads a ring in a SharedArrayBuffer that the
// game keeps filled a little ahead; when the ring runs low the worklet asks
// the page for more at once, whatever the game's own timers wait for, so the
// queue can be short. Elsewhere the mix goes to the worklet as
// messages (or to a ScriptProcessor where the page has no worklet, on an
// insecure origin). Browsers start the sound on the first key or click only.
mergeInto(LibraryManager.library, {
  $WebAudio: {
    context: null,
    worklet: null,     // the AudioWorkletNode once its module has loaded
    processor: null,   // or the ScriptProcessorNode
    pending: [],       // blocks for the ScriptProcessor: [left, right, read offset]
    ring: null,        // {header: Int32Array, frames: Float32Array} when the page is isolated
    sentFrames: 0,     // frames sent as messages, on the output's clock

    // The ring's header, in 32-bit words; the counts wrap.
    Written: 0,        // frames the game has written, ever
    Read: 1,           // frames the worklet has taken, ever
    Held: 2,           // 1 while the game is held: silence that is no gap
    Underruns: 3,      // gaps that a queue of at most LongestGap frames would have spared
    LastGap: 4,        // the last of those gaps in frames
    LongestGap: 5,
    LowMark: 6,        // the worklet asks for more below this many frames
    Asked: 7,          // 1 from the worklet's question until the page takes it
    HeaderWords: 8,
    RingFrames: 16384, // a power of two: indices wrap with a mask

    // Copies queued blocks ([left, right, read offset]) into the output
    // channels; returns the frames copied. Shared with the worklet.
    copyBlocks: function(blocks, left, right) {
      let at = 0;
      while (at < left.length && blocks.length > 0) {
        const block = blocks[0];
        const count = Math.min(left.length - at, block[0].length - block[2]);
        left.set(block[0].subarray(block[2], block[2] + count), at);
        right.set(block[1].subarray(block[2], block[2] + count), at);
        at += count;
        block[2] += count;
        if (block[2] === block[0].length) blocks.shift();
      }
      return at;
    },

    // The worklet: plays the ring or the queued blocks, and counts what a
    // listener cares about: the gaps (the queue ran dry after it had sound)
    // and the onsets (a sound after at least 50 ms of silence, by Date.now(),
    // which the page's clock can be compared with).
    workletSource: function() {
      return `
        const copyBlocks = ${WebAudio.copyBlocks.toString()};
        const W = ${JSON.stringify({Written: WebAudio.Written, Read: WebAudio.Read, Held: WebAudio.Held,
                                    Underruns: WebAudio.Underruns, LastGap: WebAudio.LastGap,
                                    LongestGap: WebAudio.LongestGap, LowMark: WebAudio.LowMark, Asked: WebAudio.Asked,
                                    HeaderWords: WebAudio.HeaderWords})};
        class KeldoranOutput extends AudioWorkletProcessor {
          constructor(options) {
            super();
            const ring = options.processorOptions.ring;
            if (ring) {
              this.header = new Int32Array(ring, 0, W.HeaderWords);
              this.frames = new Float32Array(ring, W.HeaderWords * 4);
              this.mask = this.frames.length / 2 - 1;
            }
            this.blocks = [];
            this.fed = false;
            this.dry = false;
            this.gapFrames = 0;   // of the gap going on
            this.silentQuanta = 1000;
            this.stats = {path: ring ? "ring" : "messages", gaps: 0, gapFrames: 0, loudQuanta: 0, onsets: []};
            this.port.onmessage = (event) => {
              if (event.data === "stats") this.port.postMessage(this.stats);
              else this.blocks.push([event.data[0], event.data[1], 0]);
            };
          }
          fromRing(left, right) {
            const header = this.header;
            if (Atomics.load(header, W.Held)) {
              left.fill(0);
              right.fill(0);
              return left.length;
            }
            const read = Atomics.load(header, W.Read);
            const queued = (Atomics.load(header, W.Written) - read) | 0;
            const count = Math.min(left.length, queued);
            for (let i = 0; i < count; ++i) {
              const at = ((read + i) & this.mask) * 2;
              left[i] = this.frames[at];
              right[i] = this.frames[at + 1];
            }
            Atomics.store(header, W.Read, (read + count) | 0);
            if (queued - count < Atomics.load(header, W.LowMark) && Atomics.compareExchange(header, W.Asked, 0, 1) === 0)
              this.port.postMessage("fill");
            return count;
          }
          process(inputs, outputs) {
            const left = outputs[0][0], right = outputs[0][1];
            const count = this.header ? this.fromRing(left, right) : copyBlocks(this.blocks, left, right);
            left.fill(0, count);
            right.fill(0, count);
            const dry = count < left.length;
            if (dry && this.fed) {
              this.stats.gapFrames += left.length - count;
              this.gapFrames += left.length - count;
              if (!this.dry) ++this.stats.gaps;
            }
            // A gap that a longer queue would have spared, once it is over:
            // the game lengthens the queue by as much.
            if (!dry && this.gapFrames > 0 && this.header) {
              if (this.gapFrames <= Atomics.load(this.header, W.LongestGap)) {
                Atomics.store(this.header, W.LastGap, this.gapFrames);
                Atomics.add(this.header, W.Underruns, 1);
              }
              this.gapFrames = 0;
            }
            this.fed = this.fed || count > 0;
            this.dry = dry;
            this.listen(left, right);
            return true;
          }
          listen(left, right) {
            let loud = false;
            for (let i = 0; i < left.length && !loud; ++i) loud = left[i] !== 0 || right[i] !== 0;
            if (!loud) {
              ++this.silentQuanta;
              return;
            }
            ++this.stats.loudQuanta;
            if (this.silentQuanta * left.length >= sampleRate / 20) {
              this.stats.onsets.push(Date.now());
              if (this.stats.onsets.length > 100) this.stats.onsets.shift();
            }
            this.silentQuanta = 0;
          }
        }
        registerProcessor("keldoran-output", KeldoranOutput);`;
    },

    statsWanted: [],   // who waits for the worklet's counts

    // What the worklet says: the ring runs low, or its counts.
    heard: function(event) {
      if (event.data === "fill") {
        if (!WebAudio.ring) return;
        Atomics.store(WebAudio.ring.header, WebAudio.Asked, 0);
        Module["_KeldoranFillAudio"]();
      } else {
        for (const resolve of WebAudio.statsWanted.splice(0)) resolve(event.data);
      }
    },

    resume: function() {
      if (WebAudio.context && WebAudio.context.state === "suspended") WebAudio.context.resume();
    },

    // The ring, in a page that may share memory with the worklet.
    makeRing: function() {
      if (!self.crossOriginIsolated || typeof SharedArrayBuffer === "undefined") return null;
      const buffer = new SharedArrayBuffer(WebAudio.HeaderWords * 4 + WebAudio.RingFrames * 2 * 4);
      return {buffer: buffer, header: new Int32Array(buffer, 0, WebAudio.HeaderWords),
              frames: new Float32Array(buffer, WebAudio.HeaderWords * 4)};
    },
  },

  WebAudioOpen__deps: ["$WebAudio", "WebAudioQueuedFrames"],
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
    WebAudio.pending = [];
    WebAudio.sentFrames = 0;
    WebAudio.ring = context.audioWorklet ? WebAudio.makeRing() : null;
    if (context.audioWorklet) {
      const url = URL.createObjectURL(new Blob([WebAudio.workletSource()], {type: "text/javascript"}));
      context.audioWorklet.addModule(url).then(() => {
        if (WebAudio.context !== context) return;
        WebAudio.worklet = new AudioWorkletNode(context, "keldoran-output", {
          outputChannelCount: [2],
          processorOptions: {ring: WebAudio.ring ? WebAudio.ring.buffer : null},
        });
        WebAudio.worklet.port.onmessage = WebAudio.heard;
        WebAudio.worklet.connect(context.destination);
      });
    } else {
      WebAudio.processor = context.createScriptProcessor(1024, 0, 2);
      WebAudio.processor.onaudioprocess = (event) => {
        const left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
        const count = WebAudio.copyBlocks(WebAudio.pending, left, right);
        left.fill(0, count);
        right.fill(0, count);
      };
      WebAudio.processor.connect(context.destination);
    }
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
    // For the tests and the benchmark: which path plays, what the worklet
    // counted, the rate and the queue (a promise; null without a worklet).
    Module.keldoranAudio = () => new Promise((resolve) => {
      if (!WebAudio.worklet) return resolve(null);
      WebAudio.statsWanted.push((stats) =>
        resolve(Object.assign(stats, {rate: context.sampleRate, queuedFrames: _WebAudioQueuedFrames()})));
      WebAudio.worklet.port.postMessage("stats");
    });
    return true;
  },

  WebAudioClose__deps: ["$WebAudio"],
  WebAudioClose: function() {
    if (!WebAudio.context) return;
    WebAudio.context.close();
    if (Module.onSoundRunning) Module.onSoundRunning();  // nothing to wait for any more
    WebAudio.context = WebAudio.worklet = WebAudio.processor = WebAudio.ring = null;
    WebAudio.pending = [];
  },

  WebAudioRing__deps: ["$WebAudio"],
  WebAudioRing: function() {
    return WebAudio.ring ? WebAudio.RingFrames : 0;
  },

  WebAudioUnderruns__deps: ["$WebAudio"],
  WebAudioUnderruns: function(longestGap, lastGap) {
    if (!WebAudio.ring) return 0;
    const header = WebAudio.ring.header;
    Atomics.store(header, WebAudio.LongestGap, longestGap);
    HEAP32[lastGap >> 2] = Atomics.load(header, WebAudio.LastGap);
    return Atomics.load(header, WebAudio.Underruns);
  },

  WebAudioAskBelow__deps: ["$WebAudio"],
  WebAudioAskBelow: function(frames) {
    if (WebAudio.ring) Atomics.store(WebAudio.ring.header, WebAudio.LowMark, frames);
  },

  WebAudioHold__deps: ["$WebAudio"],
  WebAudioHold: function(held) {
    if (WebAudio.ring) Atomics.store(WebAudio.ring.header, WebAudio.Held, held ? 1 : 0);
  },

  // Frames queued ahead of what the output has played. After an underrun of
  // the messages the output has played past what was sent: they start afresh
  // from there.
  WebAudioQueuedFrames__deps: ["$WebAudio"],
  WebAudioQueuedFrames: function() {
    const ring = WebAudio.ring, context = WebAudio.context;
    if (ring) return (Atomics.load(ring.header, WebAudio.Written) - Atomics.load(ring.header, WebAudio.Read)) | 0;
    if (!context) return 0;
    const played = Math.floor(context.currentTime * context.sampleRate);
    WebAudio.sentFrames = Math.max(WebAudio.sentFrames, played);
    return WebAudio.sentFrames - played;
  },

  WebAudioQueue__deps: ["$WebAudio"],
  WebAudioQueue: function(frames, count) {
    const samples = HEAP16.subarray(frames >> 1, (frames >> 1) + count * 2);
    const ring = WebAudio.ring;
    if (ring) {
      const written = Atomics.load(ring.header, WebAudio.Written);
      const mask = WebAudio.RingFrames - 1;
      for (let i = 0; i < count; ++i) {
        const at = ((written + i) & mask) * 2;
        ring.frames[at] = samples[2 * i] / 32768;
        ring.frames[at + 1] = samples[2 * i + 1] / 32768;
      }
      Atomics.store(ring.header, WebAudio.Written, (written + count) | 0);
      return;
    }
    const left = new Float32Array(count), right = new Float32Array(count);
    for (let i = 0; i < count; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    WebAudio.sentFrames += count;
    if (WebAudio.worklet) WebAudio.worklet.port.postMessage([left, right], [left.buffer, right.buffer]);
    else if (WebAudio.processor) WebAudio.pending.push([left, right, 0]);
  },
});
