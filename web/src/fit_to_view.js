// A window within the page (a Help window, the frequency graph) that is larger than the view, as
// on a phone, is shrunk to fit it, whole, in the view's middle: nothing of it lies off the screen,
// and its close button stays in sight. A window that fits keeps its size and place. The scale is
// left in the window's --fit-scale, so that its buttons can keep a finger's size (flow.css).

const kMargin = 4; // CSS pixels left free at the view's edges

export function fitScale(width, height, viewWidth, viewHeight) {
  return Math.min(1, (viewWidth - 2 * kMargin) / width, (viewHeight - 2 * kMargin) / height);
}

// Shrinks a fixed-position element to fit the view and centres it; true where it had to.
export function fitIntoView(element) {
  element.style.transform = '';
  element.style.removeProperty('--fit-scale');
  const [width, height] = [element.offsetWidth, element.offsetHeight];
  const viewWidth = document.documentElement.clientWidth;
  const viewHeight = window.innerHeight;
  const scale = fitScale(width, height, viewWidth, viewHeight);
  if (scale >= 1) return false;
  Object.assign(element.style, {
    margin: '0',
    right: 'auto',
    bottom: 'auto',
    transformOrigin: '0 0',
    transform: `scale(${scale})`,
    left: `${Math.round((viewWidth - width * scale) / 2)}px`,
    top: `${Math.round((viewHeight - height * scale) / 2)}px`,
  });
  element.style.setProperty('--fit-scale', String(scale));
  return true;
}
