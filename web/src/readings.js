// A chart mark's reading, shown while the pointer is on the mark: its text is the module's
// (present/texts.cpp), its place a desktop tooltip's.

// Places a tooltip at a pointer as the desktop places its tooltips: below and to the right of it,
// to its left or above it where the view ends there, and never beyond the view's edges.
function placeTooltip(tip, clientX, clientY) {
  tip.style.left = '0px';
  tip.style.top = '0px';
  tip.hidden = false;
  const { width, height } = tip.getBoundingClientRect();
  const viewWidth = document.documentElement.clientWidth;
  const viewHeight = document.documentElement.clientHeight;
  let x = clientX + 12;
  let y = clientY + 16;
  if (x + width > viewWidth) x = clientX - 4 - width;
  if (y + height > viewHeight) y = clientY - 4 - height;
  x = Math.max(0, Math.min(x, viewWidth - width));
  y = Math.max(0, Math.min(y, viewHeight - height));
  tip.style.left = `${x}px`;
  tip.style.top = `${y}px`;
}

// Pointing at a mark of a chart tells its pulse's reading.
export function showChartReadings(engine, canvas, chart) {
  const tip = document.getElementById('chartReading');
  canvas.addEventListener('mousemove', (event) => {
    const row = Math.floor((event.offsetY * canvas.height) / canvas.clientHeight);
    const reading = engine.chartReading(chart, row);
    if (reading === null) {
      tip.hidden = true;
      return;
    }
    tip.textContent = reading;
    placeTooltip(tip, event.clientX, event.clientY);
  });
  canvas.addEventListener('mouseleave', () => {
    tip.hidden = true;
  });
}
