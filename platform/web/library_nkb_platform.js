// The web platform's side in the page. The C++ text model is the one truth: the browser's edits
// are cancelled and handed to the model as user actions, and the model's result is written back
// into the element. The page's side is joined at link time from one library file per part:
//   library_nkb_pool.js         the hidden elements that stand for the platform's text inputs
//   library_nkb_events.js       the browser's events on them, turned into edit operations
//   library_nkb_edits.js        the edit operations, handed to the model
//   library_nkb_composition.js  the input method's composition, as one state
//   library_nkb_engines.js      what each browser engine's input method does differently
//   library_nkb_fields.js       the engine's declared fields laid over its canvas
//   library_nkb_metrics.js      the browser's keyboard geometry and the screen
// This file holds the text crossing between the page and the module's memory, the main queue's
// timer and the browser's UTF conversions.
mergeInto(LibraryManager.library, {
  $NKBText__deps: ['malloc', 'free'],
  $NKBText: {
    // The UTF-16 units as a string: the browser's decoder for well-formed text, unit by unit
    // otherwise (the decoder would replace a lone surrogate).
    decoder: null,
    encoder: null,
    text: function (pointer, length) {
      NKBText.decoder ??= new TextDecoder('utf-16le', {fatal: true, ignoreBOM: true});
      try {
        return NKBText.decoder.decode(HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
      } catch (error) {
        // A lone surrogate: taken as it is below.
      }
      let text = '';
      for (let index = 0; index < length; index += 4096) {
        const end = Math.min(length, index + 4096);
        text += String.fromCharCode.apply(null, HEAPU16.subarray((pointer >> 1) + index, (pointer >> 1) + end));
      }
      return text;
    },

    // Calls into the model with a JavaScript string: the text is passed as UTF-16 units.
    withText: function (text, call) {
      const pointer = _malloc(text.length * 2 + 2);
      for (let index = 0; index < text.length; ++index) {
        HEAPU16[(pointer >> 1) + index] = text.charCodeAt(index);
      }
      try {
        call(pointer, text.length);
      } finally {
        _free(pointer);
      }
    },
  },

  nkb_dom_start__deps: ['$NKBEvents', '$NKBMetrics'],
  nkb_dom_start: function () {
    NKBEvents.start();
    NKBMetrics.start();
  },

  // The main queue's one timer (platform/web/MainQueue.cpp).
  $NKBTimers: {},
  nkb_queue_arm__deps: ['$NKBTimers'],
  nkb_queue_arm: function (queue, delayMilliseconds) {
    clearTimeout(NKBTimers[queue]);
    NKBTimers[queue] = setTimeout(() => {
      delete NKBTimers[queue];
      _nkbMainQueueFire(queue);
    }, Math.round(delayMilliseconds));
  },
  nkb_queue_disarm__deps: ['$NKBTimers'],
  nkb_queue_disarm: function (queue) {
    clearTimeout(NKBTimers[queue]);
    delete NKBTimers[queue];
  },
  nkb_queue_now_milliseconds: function () {
    return performance.now();
  },

  // The browser's UTF conversions (platform/web/Unicode.cpp).
  nkb_utf8_from_utf16__deps: ['$NKBText', 'malloc'],
  nkb_utf8_from_utf16: function (text, length, replacing, outLength) {
    const string = NKBText.text(text, length);
    if (!replacing && !string.isWellFormed()) {
      return 0;
    }
    // Lone surrogates become U+FFFD on the way into the encoder, which writes straight into the
    // module's memory (at most 3 bytes a unit).
    const capacity = string.length * 3 + 1;
    const buffer = _malloc(capacity);
    NKBText.encoder ??= new TextEncoder();
    const {written} = NKBText.encoder.encodeInto(string, HEAPU8.subarray(buffer, buffer + capacity));
    HEAP32[outLength >> 2] = written;
    return buffer;
  },
  // Replacing, into a destination of 3 bytes a unit (the report of a text to the engine).
  nkb_utf8_into__deps: ['$NKBText'],
  nkb_utf8_into: function (text, length, destination) {
    NKBText.encoder ??= new TextEncoder();
    return NKBText.encoder.encodeInto(NKBText.text(text, length),
                                      HEAPU8.subarray(destination, destination + length * 3)).written;
  },
  nkb_utf16_from_utf8__deps: ['malloc'],
  nkb_utf16_from_utf8: function (text, length, replacing, outLength) {
    let string;
    try {
      // ignoreBOM keeps a byte order mark as the character it is.
      string = new TextDecoder('utf-8', {fatal: !replacing, ignoreBOM: true})
        .decode(HEAPU8.subarray(text, text + length));
    } catch (error) {
      return 0;
    }
    const buffer = _malloc(string.length * 2 + 2);
    for (let index = 0; index < string.length; ++index) {
      HEAPU16[(buffer >> 1) + index] = string.charCodeAt(index);
    }
    HEAP32[outLength >> 2] = string.length;
    return buffer;
  },
});
