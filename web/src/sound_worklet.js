// The audio side of the page's sound, on the browser's audio thread: an instance of the same
// WebAssembly module as the page's, whose SoundStream takes the frames' changes with their times
// and renders every block the device asks for. A frame that comes late, or a page that is busy,
// never means silence: the tones go on at their pitch until the next frame.

class Sonicle2Sound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.wasm);
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
      imports[from] ??= {};
      imports[from][name] = () => 0;
    }
    this.x = new WebAssembly.Instance(module, imports).exports;
    this.x._initialize?.();
    this.stream = this.x.sonicle2_sound_new();
    this.port.onmessage = ({ data }) => this.take(data);
  }

  take(change) {
    const { x, stream } = this;
    switch (change.kind) {
      case 'tick': {
        // As the engine's lastTickSound() gives it.
        x.sonicle2_sound_tick(stream, change.time, ...change.sound);
        break;
      }
      case 'stop':
        x.sonicle2_sound_stop(stream, change.time);
        break;
      case 'choose':
        x.sonicle2_sound_choose(stream, change.time, ...change.choice);
        break;
      default:
        break;
    }
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const frames = left.length;
    const at = this.x.sonicle2_sound_render(this.stream, currentTime, frames);
    const samples = new Int16Array(this.x.memory.buffer, at, frames * 2);
    for (let i = 0; i < frames; i++) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    return true;
  }
}

registerProcessor('sonicle2-sound', Sonicle2Sound);
