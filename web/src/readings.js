// A chart mark's reading, shown while the pointer is on the mark: its text is the module's
// (present/texts.cpp), its place a desktop tooltip's.

// How far from a tap a mark is still the one meant, in CSS pixels: half a finger's width.
const kFingerReach = 22;

// Places a tooltip at a pointer as the desktop places its tooltips: below and to the right of it,
// to its left or above it where the view ends there, and never beyond the view's edges. At a
// finger it goes above the finger, which would hide it below, and below only where the view ends.
function placeTooltip(tip, clientX, clientY, atFinger = false) {
  tip.style.left = '0px';
  tip.style.top = '0px';
  tip.hidden = false;
  const { width, height } = tip.getBoundingClientRect();
  const viewWidth = document.documentElement.clientWidth;
  const viewHeight = document.documentElement.clientHeight;
  let x = clientX + 12;
  let y = atFinger ? clientY - kFingerReach * 2 - height : clientY + 16;
  if (x + width > viewWidth) x = clientX - 4 - width;
  if (atFinger && y < 0) y = clientY + kFingerReach * 2;
  else if (y + height > viewHeight) y = clientY - 4 - height;
  x = Math.max(0, Math.min(x, viewWidth - width));
  y = Math.max(0, Math.min(y, viewHeight - height));
  tip.style.left = `${x}px`;
  tip.style.top = `${y}px`;
}

// Pointing at a mark of a chart tells its pulse's reading. On a touch screen, where nothing
// points, a tap on a mark (or within half a finger of one) shows its reading; a second tap on it,
// or a tap anywhere else, hides it.
export function showChartReadings(engine, canvas, chart) {
  const tip = document.getElementById('chartReading');
  const rowAt = (offsetY) => Math.floor((offsetY * canvas.height) / canvas.clientHeight);
  // A mouse's own pointer events: the mouse events a browser makes up after a tap do not count.
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'mouse' || tip.dataset.tapped) return;
    const reading = engine.chartReading(chart, rowAt(event.offsetY));
    if (reading === null) {
      tip.hidden = true;
      return;
    }
    tip.textContent = reading;
    placeTooltip(tip, event.clientX, event.clientY);
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse' && !tip.dataset.tapped) tip.hidden = true;
  });

  // The mark nearest the tap, within reach: its reading, or null.
  const nearestReading = (offsetY) => {
    const row = rowAt(offsetY);
    const reach = Math.ceil((kFingerReach * canvas.height) / canvas.clientHeight);
    for (let distance = 0; distance <= reach; distance++)
      for (const candidate of distance === 0 ? [row] : [row - distance, row + distance]) {
        const reading = engine.chartReading(chart, candidate);
        if (reading !== null) return reading;
      }
    return null;
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') return;
    const reading = nearestReading(event.offsetY);
    const again = !tip.hidden && tip.dataset.tapped === `${chart}` && tip.textContent === reading;
    if (reading === null || again) {
      hideTappedReading(tip);
      return;
    }
    tip.textContent = reading;
    tip.dataset.tapped = `${chart}`;
    placeTooltip(tip, event.clientX, event.clientY, true);
  });
}

function hideTappedReading(tip) {
  tip.hidden = true;
  delete tip.dataset.tapped;
}

// A tap anywhere but on a chart hides a reading shown by a tap.
export function hideReadingsOnTapElsewhere(charts) {
  const tip = document.getElementById('chartReading');
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || !tip.dataset.tapped) return;
    if (!charts.includes(event.target)) hideTappedReading(tip);
  });
}
