// A press on a slider's track beside its thumb moves the value one step toward the press, as the
// desktop's scroll bars do: at once, again after half a second while the button is held, then
// every 50 ms. The steps stop when the pointer leaves that part of the track and go on when it
// comes back. The thumb itself is dragged as the browser drags it.

const kFirstRepeat = 500; // ms
const kRepeat = 50; // ms
// The thumb's width in the slider's pixels, as the style draws it: 14 on the desktop layout.
const thumbWidth = (slider) => parseFloat(getComputedStyle(slider).getPropertyValue('--thumb-width')) || 14;

// Which side of the thumb a pointer is on, in the slider's own pixels: -1 left, 1 right, 0 on
// the thumb or off the slider.
function sideOfThumb(slider, event) {
  const box = slider.getBoundingClientRect();
  const scale = box.width / slider.offsetWidth;
  const x = (event.clientX - box.left) / scale;
  const y = (event.clientY - box.top) / scale;
  if (x < 0 || x >= slider.offsetWidth || y < 0 || y >= slider.offsetHeight) return 0;
  const [min, max] = [Number(slider.min), Number(slider.max)];
  const thumb = thumbWidth(slider);
  const left = slider.clientLeft + ((Number(slider.value) - min) / (max - min)) * (slider.clientWidth - thumb);
  if (x < left) return -1;
  if (x >= left + thumb) return 1;
  return 0;
}

export function stepOnTrackPress(slider) {
  let direction = 0; // while the button is held on the track: the side pressed
  let timer = null;

  const stepOnce = () => {
    // A run started from the keyboard meanwhile holds the settings.
    if (slider.disabled) return;
    const before = slider.value;
    slider.value = String(Number(before) + direction * Number(slider.step || 1));
    if (slider.value === before) return;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    slider.dispatchEvent(new Event('change', { bubbles: true }));
  };
  const repeatAfter = (delay) => {
    timer = setTimeout(() => {
      stepOnce();
      repeatAfter(kRepeat);
    }, delay);
  };
  const stopRepeating = () => {
    clearTimeout(timer);
    timer = null;
  };
  const activate = () => {
    stepOnce();
    repeatAfter(kFirstRepeat);
  };

  slider.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'mouse' || event.button !== 0 || slider.disabled) return;
    direction = sideOfThumb(slider, event);
    if (direction === 0) return;
    // Not the browser's jump of the thumb to the press.
    event.preventDefault();
    slider.focus();
    slider.setPointerCapture(event.pointerId);
    activate();
  });
  slider.addEventListener('pointermove', (event) => {
    if (direction === 0) return;
    const inside = sideOfThumb(slider, event) === direction;
    if (!inside && timer !== null) stopRepeating();
    else if (inside && timer === null) activate();
  });
  const release = () => {
    direction = 0;
    stopRepeating();
  };
  slider.addEventListener('pointerup', release);
  slider.addEventListener('pointercancel', release);
  slider.addEventListener('lostpointercapture', release);
}

// A finger (or a pen) on a slider takes its thumb wherever the finger goes, from the first touch
// until it lifts, even off the slider: the pointer is captured, and the slider lets the page
// scroll under no drag (touch-action: none, flow.css).
export function followTouchDrag(slider) {
  let dragging = null; // the captured pointer's id
  const valueAt = (event) => {
    const box = slider.getBoundingClientRect();
    const scale = box.width / slider.offsetWidth;
    const thumb = thumbWidth(slider);
    const x = (event.clientX - box.left) / scale - slider.clientLeft - thumb / 2;
    const [min, max] = [Number(slider.min), Number(slider.max)];
    const fraction = Math.min(1, Math.max(0, x / (slider.clientWidth - thumb)));
    return String(Math.round(min + fraction * (max - min)));
  };
  const follow = (event) => {
    if (slider.disabled) return;
    const value = valueAt(event);
    if (value === slider.value) return;
    slider.value = value;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  };
  slider.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || slider.disabled) return;
    event.preventDefault();
    dragging = event.pointerId;
    slider.setPointerCapture(event.pointerId);
    slider.focus();
    follow(event);
  });
  slider.addEventListener('pointermove', (event) => {
    if (event.pointerId === dragging) follow(event);
  });
  const release = (event) => {
    if (event.pointerId !== dragging) return;
    dragging = null;
    slider.dispatchEvent(new Event('change', { bubbles: true }));
  };
  slider.addEventListener('pointerup', release);
  slider.addEventListener('pointercancel', release);
  slider.addEventListener('lostpointercapture', release);
}
