// The keyboard's metrics in the page: the browser's virtual keyboard geometry where it has one
// (Chromium), else the part of the layout viewport the visual viewport no longer covers at the
// bottom; whether a keyboard was last reported; the screen's size and scale.
mergeInto(LibraryManager.library, {
  $NKBMetrics: {
    // Whether the browser's keyboard geometry last reported a keyboard.
    keyboardUp: false,

    report: function (x, y, width, height) {
      NKBMetrics.keyboardUp = height > 0;
      _nkbWebKeyboardGeometry(x, y, width, height);
    },

    start: function () {
      const report = NKBMetrics.report;
      if ('virtualKeyboard' in navigator) {
        navigator.virtualKeyboard.overlaysContent = true;
        navigator.virtualKeyboard.addEventListener('geometrychange', (event) => {
          const rect = event.target.boundingRect;
          report(rect.x, rect.y, rect.width, rect.height);
        });
      } else if (window.visualViewport) {
        // Without the keyboard's own geometry, the part of the layout viewport that the visual
        // viewport no longer covers at the bottom is taken for the keyboard.
        const viewport = window.visualViewport;
        viewport.addEventListener('resize', () => {
          const height = Math.max(0, window.innerHeight - viewport.height - viewport.offsetTop);
          report(0, window.innerHeight - height, window.innerWidth, height);
        });
      }
    },
  },

  nkb_dom_keyboard_up__deps: ['$NKBMetrics'],
  nkb_dom_keyboard_up: function () {
    return NKBMetrics.keyboardUp ? 1 : 0;
  },

  nkb_dom_screen_width: function () { return window.innerWidth; },
  nkb_dom_screen_height: function () { return window.innerHeight; },
  nkb_dom_screen_scale: function () { return window.devicePixelRatio || 1; },
});
