// The window fills what the screen offers (a projector, a tablet) without blurring its
// pictures: it is scaled so that one of its pixels covers a whole number of the screen's, the
// largest number that still fits, and never less than one. At 100 % zoom on a desktop screen
// that is 1: the page is laid out exactly as the desktop window is.

export function wholePixelScale(viewWidth, viewHeight, windowWidth, windowHeight, deviceRatio) {
  const fits = Math.min(viewWidth / windowWidth, viewHeight / windowHeight) * deviceRatio;
  const devicePixels = Math.max(1, Math.floor(fits + 1e-9));
  return devicePixels / deviceRatio;
}

export function keepWindowScaled(stage, windowElement) {
  const width = windowElement.offsetWidth;
  const height = windowElement.offsetHeight;
  let ratioQuery = null;
  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const scale = wholePixelScale(document.documentElement.clientWidth, window.innerHeight, width, height, ratio);
    windowElement.style.transform = scale === 1 ? '' : `scale(${scale})`;
    stage.style.width = `${width * scale}px`;
    stage.style.height = `${height * scale}px`;
    // A change of zoom changes the device pixel ratio: fit again then.
    ratioQuery?.removeEventListener('change', fit);
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', fit);
  };
  window.addEventListener('resize', fit);
  fit();
}
