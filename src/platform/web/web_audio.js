// The page's side of the audio output: an AudioContext at the game's rate,
// fed with blocks of frames that the idle steps mix. An AudioWorklet plays
// them where the page may have one (a secure origin), a ScriptProcessor
// elsewhere. Browsers start the sound on the first key or click only.
mergeInto(LibraryManager.library, {
  $WebAudio: {
    context: null,
    worklet: null,     // the AudioWorkletNode once its module has loaded
    processor: null,   // or the ScriptProcessorNode
    pending: [],       // blocks for the ScriptProcessor: [left, right, read offset]

    // Copies queued blocks ([left, right, read offset]) into the output
    // channels; silence where the queue runs dry. Shared with the worklet.
    copyFrom: function(blocks, left, right) {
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
      left.fill(0, at);
      right.fill(0, at);
    },

    workletSource: function() {
      return `
        const copyFrom = ${WebAudio.copyFrom.toString()};
        class KeldoranOutput extends AudioWorkletProcessor {
          constructor() {
            super();
            this.blocks = [];
            this.port.onmessage = (event) => { this.blocks.push([event.data[0], event.data[1], 0]); };
          }
          process(inputs, outputs) {
            copyFrom(this.blocks, outputs[0][0], outputs[0][1]);
            return true;
          }
        }
        registerProcessor("keldoran-output", KeldoranOutput);`;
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
      context = new AudioContextType({sampleRate: rate});
    } catch (error) {
      return false;
    }
    WebAudio.context = context;
    WebAudio.pending = [];
    if (context.audioWorklet) {
      const url = URL.createObjectURL(new Blob([WebAudio.workletSource()], {type: "text/javascript"}));
      context.audioWorklet.addModule(url).then(() => {
        if (WebAudio.context !== context) return;
        WebAudio.worklet = new AudioWorkletNode(context, "keldoran-output", {outputChannelCount: [2]});
        WebAudio.worklet.connect(context.destination);
      });
    } else {
      WebAudio.processor = context.createScriptProcessor(1024, 0, 2);
      WebAudio.processor.onaudioprocess = (event) => {
        WebAudio.copyFrom(WebAudio.pending, event.outputBuffer.getChannelData(0), event.outputBuffer.getChannelData(1));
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
    return true;
  },

  WebAudioClose__deps: ["$WebAudio"],
  WebAudioClose: function() {
    if (!WebAudio.context) return;
    WebAudio.context.close();
    if (Module.onSoundRunning) Module.onSoundRunning();  // nothing to wait for any more
    WebAudio.context = WebAudio.worklet = WebAudio.processor = null;
    WebAudio.pending = [];
  },

  WebAudioPlayedFrames__deps: ["$WebAudio"],
  WebAudioPlayedFrames: function() {
    const context = WebAudio.context;
    return context ? Math.floor(context.currentTime * context.sampleRate) : 0;
  },

  WebAudioQueue__deps: ["$WebAudio"],
  WebAudioQueue: function(frames, count) {
    const left = new Float32Array(count), right = new Float32Array(count);
    const samples = HEAP16.subarray(frames >> 1, (frames >> 1) + count * 2);
    for (let i = 0; i < count; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    if (WebAudio.worklet) WebAudio.worklet.port.postMessage([left, right], [left.buffer, right.buffer]);
    else if (WebAudio.processor) WebAudio.pending.push([left, right, 0]);
  },
});
