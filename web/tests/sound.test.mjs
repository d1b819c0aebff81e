// The page's sound: the core's generator in an AudioWorklet gives the formulas' pitches, and goes
// on without a gap while the page's main thread is busy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, sharedBrowser } from './browser.mjs';

const shared = sharedBrowser();

// The textbook Doppler formula, velocities in tenths of the wave speed (positive to the right),
// the receiver on side `toward` of the source (+1 right, -1 left).
function formulaHz(source, receiver, frequency, toward) {
  const emitted = (440 * 40) / (60 - frequency);
  return { emitted, received: (emitted * (1 - (receiver / 10) * toward)) / (1 - (source / 10) * toward) };
}

// Renders, offline, two seconds of the tones of a run from its first arrival on, a frame's sound
// every 20 ms as the page's frames give them, and measures each channel's pitch by its zero
// crossings.
async function measuredPitches(page, [source, receiver, frequency, option]) {
  return page.evaluate(
    async ([s, r, f, o]) => {
      const { engine, soundNode, wasmBytes } = globalThis.sonicle2;
      engine.setSourceVelocity(s);
      engine.setReceiverVelocity(r);
      engine.start(f, o);
      let guard = 0;
      do engine.tick(f);
      while (engine.lastTickSound()[1] === 0 && ++guard < 5000);
      const frames = [];
      for (let i = 0; i < 100; i++) {
        frames.push(engine.lastTickSound());
        engine.tick(f);
      }
      const audio = new OfflineAudioContext(2, 48000 * 2, 48000);
      const node = await soundNode(audio, wasmBytes);
      node.connect(audio.destination);
      node.port.postMessage({ kind: 'choose', time: 0, choice: [1, 1, 0] });
      frames.forEach((sound, i) => {
        audio.suspend((i * 960) / 48000).then(() => {
          node.port.postMessage({ kind: 'tick', time: (i * 960) / 48000, sound });
          audio.resume();
        });
      });
      const rendered = await audio.startRendering();
      const pitch = (samples) => {
        // Crossings upward, placed between samples by linear interpolation, from 0.3 s on.
        const times = [];
        for (let i = 14400; i < samples.length; i++)
          if (samples[i - 1] < 0 && samples[i] >= 0) times.push(i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]));
        return ((times.length - 1) * 48000) / (times.at(-1) - times[0]);
      };
      const steady = new Set(frames.map((sound) => sound[2])).size === 1;
      return { emitted: pitch(rendered.getChannelData(0)), received: pitch(rendered.getChannelData(1)), steady };
    },
    [source, receiver, frequency, option],
  );
}

test('the tones have the formulas’ pitches, within 0.1 %', async () => {
  const page = await openPage(shared.context, shared.server.url);
  // source, receiver, frequency, option; the receiver's side of the source in those 2 s
  const cases = [
    [[5, -3, 30, 2], +1], // approaching each other: 2.6 times the emitted pitch
    [[0, 4, 20, 1], +1], // the receiver moves away from a source at rest
    [[-6, 0, 40, 0], -1], // the source overtakes from the right: 2200 Hz received
    [[2, 2, 25, 0], -1], // moving together: no shift
  ];
  for (const [settings, toward] of cases) {
    const got = await measuredPitches(page, settings);
    const want = formulaHz(settings[0], settings[1], settings[2], toward);
    assert.ok(got.steady, `${settings}: the received pitch stays the same in these 2 s`);
    for (const tone of ['emitted', 'received'])
      assert.ok(Math.abs(got[tone] / want[tone] - 1) < 0.001, `${settings} ${tone}: ${got[tone]} Hz, the formula ${want[tone]} Hz`);
  }
  assert.deepEqual(page.errors, []);
});

test('a main thread blocked for 150 ms leaves no gap in the tone', async () => {
  const page = await openPage(shared.context, shared.server.url);
  await page.locator('#suwakv1').fill('3');
  await page.click('#toolsMenu');
  await page.click('#emittedToneAction');
  await page.waitForFunction(() => globalThis.sonicle2.mainWindow.sound.node !== null);
  // What the page plays, caught on the audio thread and handed back in blocks.
  await page.evaluate(async () => {
    const { context: audio, node } = globalThis.sonicle2.mainWindow.sound;
    const catcher = `registerProcessor('catcher', class extends AudioWorkletProcessor {
      process(inputs) { if (inputs[0][0]) this.port.postMessage(inputs[0][0].slice()); return true; } });`;
    await audio.audioWorklet.addModule(URL.createObjectURL(new Blob([catcher], { type: 'text/javascript' })));
    const catching = new AudioWorkletNode(audio, 'catcher', { numberOfInputs: 1, numberOfOutputs: 0 });
    node.connect(catching);
    globalThis.caught = [];
    catching.port.onmessage = ({ data }) => globalThis.caught.push(data);
  });
  await page.click('#Start1');
  await page.waitForTimeout(500);
  await page.evaluate(() => {
    globalThis.blockedFrom = globalThis.caught.length;
    const until = performance.now() + 150;
    while (performance.now() < until);
  });
  await page.waitForTimeout(500);
  const { loudest, quietest, blocks, blockedFrom } = await page.evaluate(() => {
    // From the first loud block on, every 5 ms (two blocks of 128) must hold the tone.
    const blocks = globalThis.caught.map((block) => Math.max(...block.map(Math.abs)));
    const first = blocks.findIndex((peak) => peak > 0.2);
    const windows = [];
    for (let i = first; i + 1 < blocks.length; i += 2) windows.push(Math.max(blocks[i], blocks[i + 1]));
    return { loudest: Math.max(...windows), quietest: Math.min(...windows), blocks: blocks.length, blockedFrom: globalThis.blockedFrom };
  });
  assert.ok(blockedFrom > 20 && blocks > blockedFrom + 100, `caught ${blocks} blocks, ${blockedFrom} before the block`);
  assert.ok(loudest > 0.2 && quietest > 0.9 * loudest, `peaks from ${quietest} to ${loudest}`);
  assert.deepEqual(page.errors, []);
});

// Faster than sound each frame's sound carries two more tones and the boom: the audio side must
// take all ten numbers in their places. Renders, offline, a second of frames in which both
// streams sound (880 Hz and 176 Hz), with and without the boom in the first, and returns the
// right channel of each.
async function renderedStreams(page) {
  return page.evaluate(async () => {
    const { soundNode, wasmBytes } = globalThis.sonicle2;
    const render = async (boom) => {
      const audio = new OfflineAudioContext(2, 48000, 48000);
      const node = await soundNode(audio, wasmBytes);
      node.connect(audio.destination);
      node.port.postMessage({ kind: 'choose', time: 0, choice: [0, 1, 0] });
      for (let i = 0; i < 50; i++) {
        // [emittedHz, has received, receivedHz, clicks x2, has before, beforeHz, has after, afterHz, boom]
        const sound = [440, 0, 0, 0, 0, 1, 880, 1, 176, i === 0 ? boom : 0];
        audio.suspend((i * 960) / 48000).then(() => {
          node.port.postMessage({ kind: 'tick', time: (i * 960) / 48000, sound });
          audio.resume();
        });
      }
      return Array.from((await audio.startRendering()).getChannelData(1));
    };
    return { withBoom: await render(1), withoutBoom: await render(0) };
  });
}

// The amplitude of the tone at `hz` in samples [from, to) under a Hann window.
function amplitudeAt(samples, from, to, hz) {
  let re = 0;
  let im = 0;
  let weights = 0;
  for (let i = from; i < to; i++) {
    const k = i - from;
    const w = 0.5 - 0.5 * Math.cos((2 * Math.PI * k) / (to - from));
    re += w * samples[i] * Math.cos((2 * Math.PI * hz * k) / 48000);
    im -= w * samples[i] * Math.sin((2 * Math.PI * hz * k) / 48000);
    weights += w;
  }
  return (2 * Math.hypot(re, im)) / weights;
}

test('faster than sound the page plays both streams at once and the boom', async () => {
  const page = await openPage(shared.context, shared.server.url);
  // The page's own run at Mach 1.5 (frequency slider at 30, 586.7 Hz emitted): one boom, and
  // each stream's tone at its formula, f / (M - 1) and f / (M + 1).
  const frames = await page.evaluate(() => {
    const { engine } = globalThis.sonicle2;
    engine.setSupersonic(true);
    engine.setSourceVelocity(15);
    engine.setReceiverVelocity(0);
    engine.start(30, 2);
    const sounds = [];
    for (let ended = false; !ended && sounds.length < 5000; ) {
      ended = engine.tick(30).runEnded;
      sounds.push(engine.lastTickSound());
    }
    return sounds;
  });
  const emitted = (440 * 40) / 30;
  assert.equal(frames.filter((sound) => sound[9] === 1).length, 1, 'one boom');
  const both = frames.filter((sound) => sound[5] === 1 && sound[7] === 1);
  assert.ok(both.length >= 5, `${both.length} frames with both tones`);
  for (const sound of both) {
    assert.ok(Math.abs(sound[6] / (emitted / 0.5) - 1) < 1e-12, `before the pass ${sound[6]} Hz`);
    assert.ok(Math.abs(sound[8] / (emitted / 2.5) - 1) < 1e-12, `after the pass ${sound[8]} Hz`);
  }
  const { withBoom, withoutBoom } = await renderedStreams(page);
  // Each stream's tone at half the single received tone's amplitude (0.3 of full scale).
  for (const hz of [880, 176]) {
    const amplitude = amplitudeAt(withoutBoom, 24000, 48000, hz);
    assert.ok(Math.abs(amplitude / 0.15 - 1) < 0.02, `${hz} Hz at ${amplitude}`);
  }
  const rms = (from, to) => {
    let sum = 0;
    for (let i = from; i < to; i++) sum += (withBoom[i] - withoutBoom[i]) ** 2;
    return Math.sqrt(sum / (to - from));
  };
  // The boom: loud in the first 90 ms, gone once its 350 ms are over.
  assert.ok(rms(1440, 5760) > 0.05, `the boom's rms ${rms(1440, 5760)}`);
  assert.ok(rms(1440 + 16800, 48000) < 1e-4, `after the boom ${rms(1440 + 16800, 48000)}`);
  assert.deepEqual(page.errors, []);
});
