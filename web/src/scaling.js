// The window fills what the screen offers (a projector, a tablet, a phone) without blurring its
// pictures.
// - On a screen with a mouse it is scaled so that one of its pixels covers a whole number of the
//   screen's, the largest number that still fits, and never less than one. At 100 % zoom on a
//   desktop screen that is 1: the page is laid out exactly as the desktop window is.
// - On a touch screen the same whole-pixel scale is kept where it fills most of the view's width
//   or height; where it would leave much of the screen empty, the window is scaled to fit
//   instead, its pictures still drawn with square pixels (image-rendering: pixelated).
// - On a narrow view (a phone), and on any touch screen held upright, the parts flow instead
//   (the window's class "flow", flow.css): the scene over the whole width, the charts, then the
//   controls, sized for a finger. A wider touch screen flows too where even the fitted desktop
//   layout would leave a finger too little room, with the charts beside the scene and the
//   controls (class "wide").
// Rotation, resizing and zoom refit at once.

const kNarrowWidth = 600; // CSS pixels: below this the parts flow
const kFillsEnough = 0.85; // of the view's width or height: the whole-pixel scale is kept
const kFingerTarget = 44; // CSS pixels
const kSmallestTarget = 14; // the desktop layout's pixels: a slider's height, the least of any control

export function wholePixelScale(viewWidth, viewHeight, windowWidth, windowHeight, deviceRatio) {
  const fits = Math.min(viewWidth / windowWidth, viewHeight / windowHeight) * deviceRatio;
  const devicePixels = Math.max(1, Math.floor(fits + 1e-9));
  return devicePixels / deviceRatio;
}

// The desktop layout's scale on a touch screen: the whole-pixel scale where it fills enough of
// the view, else the scale that fits the window into the view.
export function touchScale(viewWidth, viewHeight, windowWidth, windowHeight, deviceRatio) {
  const whole = wholePixelScale(viewWidth, viewHeight, windowWidth, windowHeight, deviceRatio);
  const fillsEnough = (whole * windowWidth) / viewWidth >= kFillsEnough || (whole * windowHeight) / viewHeight >= kFillsEnough;
  const fitted = Math.min(viewWidth / windowWidth, viewHeight / windowHeight);
  return fillsEnough && whole <= fitted ? whole : fitted;
}

// Which layout a view gets: 'desktop' (scaled), 'flow' (one column) or 'wide' (flowed, the
// charts beside). Every phone held upright is narrower than kNarrowWidth.
export function layoutFor(viewWidth, viewHeight, windowWidth, windowHeight, touch) {
  if (viewWidth < kNarrowWidth) return 'flow';
  if (!touch) return 'desktop';
  const scale = touchScale(viewWidth, viewHeight, windowWidth, windowHeight, 1);
  return scale * kSmallestTarget >= kFingerTarget ? 'desktop' : 'wide';
}

export function keepWindowScaled(stage, windowElement) {
  const width = windowElement.offsetWidth;
  const height = windowElement.offsetHeight;
  const coarse = matchMedia('(pointer: coarse)');
  let ratioQuery = null;
  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = window.innerHeight;
    const layout = layoutFor(viewWidth, viewHeight, width, height, coarse.matches);
    for (const element of [stage, windowElement]) {
      element.classList.toggle('flow', layout !== 'desktop');
      element.classList.toggle('wide', layout === 'wide');
    }
    if (layout !== 'desktop') {
      windowElement.style.transform = '';
      stage.style.width = '';
      stage.style.height = '';
    } else {
      const scale = (coarse.matches ? touchScale : wholePixelScale)(viewWidth, viewHeight, width, height, ratio);
      windowElement.style.transform = scale === 1 ? '' : `scale(${scale})`;
      stage.style.width = `${width * scale}px`;
      stage.style.height = `${height * scale}px`;
    }
    windowElement.dispatchEvent(new CustomEvent('refit', { detail: { layout } }));
    // A change of zoom changes the device pixel ratio: fit again then.
    ratioQuery?.removeEventListener('change', fit);
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', fit);
  };
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  window.visualViewport?.addEventListener('resize', fit);
  coarse.addEventListener('change', fit);
  fit();
}
