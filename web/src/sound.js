// The page's sound: the emitted tone (left), the received tone (right) and the pulse clicks,
// made by the core's generator in an AudioWorklet (sound_worklet.js). The frames' side tells it
// each frame's sound with the audio clock's time, as the desktop window tells its sound thread.
// The audio starts on the user's click of a sound item, as browsers require.

/* global SONICLE2_SOUND_WORKLET */

export const kSoundSampleRate = 48000;

// Adds the worklet to an audio context (a live one or an OfflineAudioContext) and makes its node.
// The worklet comes from a data: address: a page opened from file:// may load one, where it may
// not load a blob: address.
export async function soundNode(context, wasmBytes) {
  await context.audioWorklet.addModule(`data:text/javascript;charset=utf-8,${encodeURIComponent(SONICLE2_SOUND_WORKLET)}`);
  return new AudioWorkletNode(context, 'sonicle2-sound', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [2],
    processorOptions: { wasm: wasmBytes },
  });
}

export class PageSound {
  constructor(wasmBytes) {
    this.wasmBytes = wasmBytes;
    this.context = null;
    this.node = null;
    this.opening = null;
    this.chosen = false; // whether any sound is chosen
    // Back from the background (a phone's other app, its lock screen) the browser may have
    // suspended the audio: it resumes, and where the browser wants a gesture for that, the next
    // tap anywhere resumes it.
    const wake = () => {
      if (this.chosen && this.context && this.context.state !== 'running') this.context.resume().catch(() => {});
    };
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') wake();
    });
    document.addEventListener('pointerdown', wake, true);
  }

  // Opens the audio on first use; null when the browser has no audio to give.
  async open() {
    if (this.context && this.context.state !== 'running') this.context.resume().catch(() => {});
    this.opening ??= (async () => {
      const context = new AudioContext({ sampleRate: kSoundSampleRate, latencyHint: 'interactive' });
      // Still within the tap that chose the sound, before anything is awaited: a mobile browser
      // lets the audio start only so.
      context.resume().catch(() => {});
      const node = await soundNode(context, this.wasmBytes);
      node.connect(context.destination);
      this.context = context;
      this.node = node;
    })().catch(() => null);
    await this.opening;
    return this.node !== null;
  }

  post(change) {
    if (!this.node) return;
    this.node.port.postMessage({ ...change, time: this.context.currentTime });
  }

  choose(emittedTone, receivedTone, pulseClicks) {
    this.post({ kind: 'choose', choice: [emittedTone ? 1 : 0, receivedTone ? 1 : 0, pulseClicks ? 1 : 0] });
    this.chosen = emittedTone || receivedTone || pulseClicks;
    if (this.chosen) this.context?.resume();
  }

  tick(sound) {
    this.post({ kind: 'tick', sound });
  }

  stop() {
    this.post({ kind: 'stop' });
  }
}
