// The window's client area as a PNG, for Save picture: the three pictures pixel for pixel, and
// the texts, keys, options and sliders drawn where the page shows them.

function drawText(context, element, x, y) {
  const style = getComputedStyle(element);
  context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  context.fillStyle = style.color;
  context.textBaseline = 'top';
  context.fillText(element.textContent, x, y);
}

function drawOptions(context, group, client) {
  const box = group.getBoundingClientRect();
  const x = box.left - client.left;
  const y = box.top - client.top;
  context.strokeStyle = '#c6c6c6';
  context.strokeRect(x + 0.5, y + 0.5, box.width - 1, box.height - 1);
  const legend = group.querySelector('legend');
  const legendBox = legend.getBoundingClientRect();
  context.fillStyle = '#fff';
  context.fillRect(legendBox.left - client.left, legendBox.top - client.top, legendBox.width, legendBox.height);
  drawText(context, legend, legendBox.left - client.left + 1, legendBox.top - client.top + 1);
  for (const label of group.querySelectorAll('label')) {
    const input = label.querySelector('input');
    const r = input.getBoundingClientRect();
    const cx = r.left - client.left + r.width / 2;
    const cy = r.top - client.top + r.height / 2;
    context.beginPath();
    context.arc(cx, cy, 5.5, 0, 2 * Math.PI);
    context.fillStyle = '#fff';
    context.fill();
    context.strokeStyle = '#767676';
    context.stroke();
    if (input.checked) {
      context.beginPath();
      context.arc(cx, cy, 2.5, 0, 2 * Math.PI);
      context.fillStyle = group.disabled ? '#a0a0a0' : '#000';
      context.fill();
    }
    const text = label.lastChild;
    const range = document.createRange();
    range.selectNode(text);
    const t = range.getBoundingClientRect();
    const style = getComputedStyle(label);
    context.font = `${style.fontSize} ${style.fontFamily}`;
    context.fillStyle = group.disabled ? '#a0a0a0' : '#000';
    context.textBaseline = 'top';
    context.fillText(text.textContent, t.left - client.left, t.top - client.top + 1);
  }
}

function drawSlider(context, slider, client) {
  const r = slider.getBoundingClientRect();
  const x = r.left - client.left;
  const y = r.top - client.top;
  context.fillStyle = '#dcdcdc';
  context.fillRect(x, y + r.height / 2 - 2, r.width, 4);
  const min = Number(slider.min);
  const max = Number(slider.max);
  const thumb = x + 6 + ((Number(slider.value) - min) / (max - min)) * (r.width - 12);
  context.beginPath();
  context.arc(thumb, y + r.height / 2, 6, 0, 2 * Math.PI);
  context.fillStyle = slider.disabled ? '#c0c0c0' : '#767676';
  context.fill();
}

// Resolves to a PNG Blob of the client area at its size in CSS pixels, the same at every scale
// of the window: the window is measured unscaled (and scaled back before anything is painted).
export function clientPicture(clientElement) {
  const windowElement = clientElement.parentElement;
  const scaled = windowElement.style.transform;
  // Where the parts flow (a phone, a tablet), the picture is still the desktop window's: the
  // parts go back to their places for the moment of drawing.
  const laidOut = [windowElement, windowElement.parentElement];
  const layout = ['flow', 'wide'].filter((name) => windowElement.classList.contains(name));
  for (const element of laidOut) element.classList.remove(...layout);
  windowElement.style.transform = '';
  try {
    return drawClient(clientElement);
  } finally {
    windowElement.style.transform = scaled;
    for (const element of laidOut) element.classList.add(...layout);
  }
}

function drawClient(clientElement) {
  const client = clientElement.getBoundingClientRect();
  const canvas = document.createElement('canvas');
  canvas.width = clientElement.offsetWidth;
  canvas.height = clientElement.offsetHeight;
  const context = canvas.getContext('2d');
  // Unhinted texts: Chromium hints a canvas's texts at a device pixel ratio of 1 only, so hinted
  // ones would differ from one screen to another.
  context.textRendering = 'geometricPrecision';
  context.fillStyle = getComputedStyle(clientElement.parentElement).backgroundColor;
  context.fillRect(0, 0, canvas.width, canvas.height);
  for (const element of clientElement.children) {
    const r = element.getBoundingClientRect();
    const x = r.left - client.left;
    const y = r.top - client.top;
    if (element instanceof HTMLCanvasElement) {
      context.imageSmoothingEnabled = false;
      context.drawImage(element, x, y, r.width, r.height);
    } else if (element.classList.contains('text')) {
      const background = getComputedStyle(element).backgroundColor;
      if (background !== 'rgba(0, 0, 0, 0)') {
        context.fillStyle = background;
        context.fillRect(x, y, r.width, r.height);
      }
      drawText(context, element, x, y);
    } else if (element.classList.contains('colour-key')) {
      context.beginPath();
      context.ellipse(x + r.width / 2, y + r.height / 2, r.width / 2, r.height / 2, 0, 0, 2 * Math.PI);
      context.fillStyle = getComputedStyle(element).backgroundColor;
      context.fill();
    } else if (element instanceof HTMLFieldSetElement) {
      drawOptions(context, element, client);
    } else if (element instanceof HTMLInputElement && element.type === 'range') {
      drawSlider(context, element, client);
    }
  }
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

// Offers the bytes as a download under the name given.
export function download(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}
