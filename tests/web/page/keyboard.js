// The phone's on-screen keyboard played inside the page, for browsers that cannot be given a
// virtual keyboard's geometry (the page is opened with ?keyboard=viewport): the keyboard is what
// a phone browser without the VirtualKeyboard API shows, a visual viewport that shrinks at the
// bottom. It comes up 0.25 s after a hidden input takes the focus and goes 0.25 s after the focus
// leaves, 291 points high, as the simulated phone's keyboard does; focus passing straight between
// inputs keeps it up. (Chromium with the geometry override plays the same keyboard from the
// driver: tests/web/keyboard.mjs.)
'use strict';

(() => {
  if (new URLSearchParams(location.search).get('keyboard') !== 'viewport') {
    return;
  }
  const delayMs = 250;
  const heightPoints = 291;

  // Without the VirtualKeyboard API the platform reads the visual viewport.
  delete Navigator.prototype.virtualKeyboard;
  delete navigator.virtualKeyboard;
  class Viewport extends EventTarget {
    constructor() {
      super();
      this.keyboard = 0;
    }
    get offsetLeft() { return 0; }
    get offsetTop() { return 0; }
    get pageLeft() { return window.scrollX; }
    get pageTop() { return window.scrollY; }
    get scale() { return 1; }
    get width() { return window.innerWidth; }
    get height() { return window.innerHeight - this.keyboard; }
  }
  const viewport = new Viewport();
  Object.defineProperty(window, 'visualViewport', {configurable: true, get: () => viewport});

  let state = 'hidden';
  let timer = null;

  const settle = (height, to) => {
    timer = null;
    state = to;
    if (viewport.keyboard !== height) {
      viewport.keyboard = height;
      viewport.dispatchEvent(new Event('resize'));
    }
  };
  const schedule = (height, to) => {
    clearTimeout(timer);
    timer = setTimeout(() => settle(height, to), delayMs);
  };
  const cancel = () => {
    clearTimeout(timer);
    timer = null;
  };

  for (const kind of ['focusin', 'focusout']) {
    document.addEventListener(kind, (event) => {
      // The bridge's elements: its hidden inputs and the declared fields over the canvas.
      const target = event.target;
      if (!target.hasAttribute ||
          !(target.hasAttribute('data-nkb-input') || target.hasAttribute('data-nkb-field'))) {
        return;
      }
      if (kind === 'focusin') {
        if (state === 'hidden') {
          state = 'appearing';
          schedule(heightPoints, 'shown');
        } else if (state === 'hiding') {
          state = 'shown';
          cancel();
        }
      } else if (state === 'shown') {
        state = 'hiding';
        schedule(0, 'hidden');
      } else if (state === 'appearing') {
        state = 'hidden';
        cancel();
      }
    });
  }

  window.nkbPageKeyboard = {
    // The keyboard's own hide button: it goes at once, the input keeping the focus.
    hideButton() {
      cancel();
      settle(0, 'hidden');
    },
  };
})();
