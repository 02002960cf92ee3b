// The web platform's side in the page: the hidden <input> and <textarea> elements that stand
// for the platform's text inputs, the engine's declared fields laid over its canvas, and the
// browser's keyboard geometry. The C++ text model is the one truth: the browser's edits are
// cancelled and handed to the model as user actions, and the model's result is written back into
// the element.
mergeInto(LibraryManager.library, {
  $NKBDom__deps: ['malloc', 'free'],
  $NKBDom: {
    // The element that stands for each input now, by the input's address: its own hidden one, or
    // the declared field that took it over.
    elements: {},
    // Each input's own hidden element.
    hidden: {},
    // The declared fields' elements by the engine's ids, and the layer over the canvas that
    // holds them.
    declared: {},
    layer: null,
    // The declared field that a tap focused (or a password manager filled) and that waits for the
    // engine's show: the next input the platform focuses takes it over.
    tapped: null,
    // Whether the browser's keyboard geometry last reported a keyboard.
    keyboardUp: false,
    // The input the platform gave the focus to (0: none).
    focused: 0,
    // True while the platform itself moves the focus: the focus and blur events that follow are
    // its own, not the user's.
    moving: false,
    // True while an input method composes in the focused element; where its letters start, and
    // the letters the model has marked (null before the first).
    composing: false,
    compositionStart: 0,
    marked: null,
    // WebKit commits a composition by deleting its letters, ending it empty and then inserting
    // the committed text (insertFromComposition): between its end and the insertion the
    // composition is being committed into this element (null: none is).
    deletedComposition: false,
    committing: null,
    // A typed text the browser is inserting on its own: {element, start, end, data, before}.
    typing: null,
    // The element the browser's input method composes in (null: none).
    browserComposing: null,
    // The focus waiting for the next tap, when a show came outside a user gesture.
    pendingGesture: null,

    element: function (input) {
      return NKBDom.elements[input];
    },

    // The UTF-16 units as a string: the browser's decoder for well-formed text, unit by unit
    // otherwise (the decoder would replace a lone surrogate).
    decoder: null,
    encoder: null,
    text: function (pointer, length) {
      NKBDom.decoder ??= new TextDecoder('utf-16le', {fatal: true, ignoreBOM: true});
      try {
        return NKBDom.decoder.decode(HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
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

    // A text element as the platform writes it: the model's text and selection last written.
    makeElement: function (multiline) {
      const element = document.createElement(multiline ? 'textarea' : 'input');
      if (!multiline) {
        element.type = 'text';
      }
      element.nkbMultiline = !!multiline;
      element.nkbInput = 0;
      element.nkbText = '';
      element.nkbStart = 0;
      element.nkbEnd = 0;
      return element;
    },

    create: function (input, multiline) {
      let element = NKBDom.element(input);
      if (element) {
        return element;
      }
      element = NKBDom.makeElement(multiline);
      element.setAttribute('data-nkb-input', multiline ? 'multiline' : 'single-line');
      element.setAttribute('aria-hidden', 'true');
      element.tabIndex = -1;
      // In the page but out of sight, and large enough a font that no browser zooms into it.
      // Lines do not wrap: one pixel wide, a text area would put every character on a line of
      // its own, and Firefox's caret stops twice at each wrap, so shift and the arrows would
      // select less than the player asked.
      element.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;' +
        'border:0;padding:0;margin:0;resize:none;overflow:hidden;pointer-events:none;' +
        'caret-color:transparent;color:transparent;background:transparent;font-size:16px;' +
        'white-space:pre';
      element.nkbInput = input;
      NKBDom.listen(element);
      NKBDom.elements[input] = element;
      NKBDom.hidden[input] = element;
      document.body.appendChild(element);
      return element;
    },

    // The input no longer stands on a declared field: its own hidden element serves it again.
    release: function (input) {
      const element = NKBDom.elements[input];
      if (!element || !element.nkbField) {
        return;
      }
      element.nkbInput = 0;
      if (NKBDom.hidden[input]) {
        NKBDom.elements[input] = NKBDom.hidden[input];
      } else {
        delete NKBDom.elements[input];
      }
    },

    // The model's text and selection into the element, touching only what differs.
    write: function (element, text, start, end) {
      element.nkbText = text;
      element.nkbStart = start;
      element.nkbEnd = end;
      if (element.value !== text) {
        element.value = text;
      }
      const [selectionStart, selectionEnd] = NKBDom.selection(element);
      if (selectionStart !== start || selectionEnd !== end) {
        element.setSelectionRange(start, end);
      }
    },

    selection: function (element) {
      return [element.selectionStart ?? 0, element.selectionEnd ?? 0];
    },

    listen: function (element) {
      // The input the element stands for now; a declared field that no input has taken over is
      // left to the browser, and its edits wait for the engine's show (see filled).
      element.addEventListener('keydown', (event) => {
        const input = element.nkbInput;
        if (!input) {
          return;
        }
        // The input method's own keys (they confirm or edit its composition) are its business.
        if (event.keyCode === 229 || event.key === 'Process') {
          return;
        }
        if (NKBDom.composing && (event.key === 'Enter' || event.key === 'Backspace')) {
          // The return or delete key while letters are marked: as on a device, the marked
          // letters are committed first.
          NKBDom.endComposition();
          _nkbWebUnmarkText(input);
        } else if (event.isComposing || NKBDom.composing) {
          return;
        }
        const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
        const [start, end] = NKBDom.selection(element);
        if (event.key === 'Enter' && plain && !event.shiftKey) {
          event.preventDefault();
          _nkbWebReturn(input, start, end);
        } else if (event.key === 'Backspace' && plain) {
          // Also in an empty field, where the browser has no edit to announce.
          event.preventDefault();
          _nkbWebDeleteBackward(input, start, end);
        }
      });
      element.addEventListener('beforeinput', (event) => {
        const input = element.nkbInput;
        if (!input) {
          return;
        }
        if (NKBDom.moving) {
          // The end of a composition the platform itself ended.
          return;
        }
        if (event.inputType === 'deleteCompositionText' && NKBDom.composing) {
          NKBDom.deletedComposition = true;
        }
        const committed = event.inputType === 'insertFromComposition';
        if (committed && event.cancelable && NKBDom.committing === element) {
          // WebKit's commit: the committed text in place of the deleted letters.
          event.preventDefault();
          NKBDom.finishComposition(input, element, event.data ?? '', true);
          return;
        }
        // An insertion from a composition that was never started (WebKit commits a character
        // from outside the keyboard so), or a replacement the input method offers, comes while
        // the browser still calls it composing: it is the user's edit all the same.
        const own = committed || event.inputType === 'insertReplacementText';
        if (!event.cancelable || NKBDom.composing || (event.isComposing && !own)) {
          // Compositions cannot be cancelled: the committed text is taken when they end.
          return;
        }
        const [start, end] = NKBDom.selection(element);
        NKBDom.typing = null;
        if (event.inputType === 'insertText' && typeof event.data === 'string') {
          // A typed text: the browser's own insertion stands, and the input event hands the
          // same insertion to the model, so that the element is written only when the model's
          // result differs from the browser's.
          NKBDom.typing = {element, start, end, data: event.data, before: element.value};
          return;
        }
        switch (event.inputType) {
          case 'insertReplacementText':
          case 'insertFromComposition':
          case 'insertFromPaste':
          case 'insertFromDrop':
          case 'insertFromYank':
          case 'deleteByCut': {
            event.preventDefault();
            let text = event.data;
            if (text == null && event.dataTransfer) {
              text = event.dataTransfer.getData('text/plain');
            }
            if (event.inputType === 'deleteByCut') {
              text = '';
            }
            NKBDom.withText(text ?? '', (pointer, length) =>
              _nkbWebInsertText(input, start, end, pointer, length));
            break;
          }
          case 'insertLineBreak':
          case 'insertParagraph':
            event.preventDefault();
            _nkbWebReturn(input, start, end);
            break;
          case 'deleteContentBackward':
            event.preventDefault();
            _nkbWebDeleteBackward(input, start, end);
            break;
          case 'historyUndo':
          case 'historyRedo':
            // The browser's history does not know the model's edits.
            event.preventDefault();
            break;
          default:
            // Word and line deletions and the like: only the browser knows their range. It edits,
            // and the input event hands the difference to the model.
            break;
        }
      });
      element.addEventListener('input', (event) => {
        const input = element.nkbInput;
        if (!input) {
          if (element.nkbField) {
            NKBDom.filled(element);
          }
          return;
        }
        if (NKBDom.moving) {
          return;
        }
        if (NKBDom.composing) {
          // The browser shows the composition in the element; the model marks the same letters.
          if (event.inputType === 'insertCompositionText' && typeof event.data === 'string' &&
              event.data !== NKBDom.marked) {
            NKBDom.mark(input, element, event.data ?? '');
          }
        } else if (NKBDom.typing && NKBDom.typing.element === element &&
                   event.inputType === 'insertText') {
          const {start, end, data, before} = NKBDom.typing;
          NKBDom.typing = null;
          if (element.value === before.slice(0, start) + data + before.slice(end)) {
            NKBDom.withText(data, (pointer, length) =>
              _nkbWebInsertText(input, start, end, pointer, length));
          } else {
            NKBDom.takeDifference(input, element);
          }
        } else if (!event.isComposing || event.inputType === 'insertFromComposition') {
          NKBDom.takeDifference(input, element);
        }
      });
      element.addEventListener('compositionstart', () => {
        const input = element.nkbInput;
        if (!input) {
          return;
        }
        NKBDom.browserComposing = element;
        // The composition replaces the selection the element has now.
        NKBDom.takeSelection(input, element);
        NKBDom.composing = true;
        NKBDom.compositionStart = Math.min(...NKBDom.selection(element));
        NKBDom.marked = null;
        NKBDom.deletedComposition = false;
        NKBDom.committing = null;
      });
      element.addEventListener('compositionend', (event) => {
        if (NKBDom.browserComposing === element && NKBDom.committing !== element) {
          NKBDom.browserComposing = null;
        }
        const input = element.nkbInput;
        if (!input || NKBDom.moving) {
          return;
        }
        if (!NKBDom.composing || NKBDom.committing === element) {
          // The model ended it first (a program's text, the return key), or it is WebKit's
          // second end, or an end without a start: what the browser did is taken as it is.
          if (element.value !== element.nkbText && NKBDom.committing !== element) {
            NKBDom.takeDifference(input, element);
          }
          return;
        }
        const committed = event.data ?? '';
        if (committed === '' && NKBDom.deletedComposition && NKBDom.marked) {
          // WebKit deleted the letters: the committed text comes next, as an insertion. When
          // none comes within this task the composition was cancelled.
          NKBDom.committing = element;
          setTimeout(() => {
            if (NKBDom.committing === element && NKBDom.composing) {
              NKBDom.finishComposition(input, element, '', false);
            }
          }, 0);
          return;
        }
        NKBDom.finishComposition(input, element, committed, false);
      });
      element.addEventListener('focus', () => {
        if (element.nkbField) {
          // A declared field focused by the browser itself (the tab key, a screen reader):
          // the same as a tap on it.
          if (!NKBDom.moving && !element.nkbInput && NKBDom.tapped !== element) {
            NKBDom.tap(element);
          }
          return;
        }
        const input = element.nkbInput;
        if (!NKBDom.moving && NKBDom.focused !== input) {
          // Only the platform gives these inputs the focus.
          NKBDom.move(() => element.blur());
        }
      });
      element.addEventListener('blur', () => {
        // A window losing the focus keeps the element active: that is no dismissal.
        if (NKBDom.moving || document.activeElement === element) {
          return;
        }
        if (NKBDom.tapped === element) {
          // The player left a tapped field before the engine's show came: the input the model
          // still focuses has lost the keyboard with it.
          NKBDom.tapped = null;
          const current = NKBDom.focused;
          if (current && document.activeElement !== NKBDom.element(current)) {
            NKBDom.focused = 0;
            NKBDom.endComposition();
            _nkbWebUserBlur(current);
          }
          return;
        }
        const input = element.nkbInput;
        if (!input || NKBDom.focused !== input) {
          return;
        }
        NKBDom.focused = 0;
        NKBDom.endComposition();
        _nkbWebUserBlur(input);
      });
    },

    // The model no longer follows the browser's composition: the next write ends it.
    endComposition: function () {
      NKBDom.composing = false;
      NKBDom.marked = null;
      NKBDom.committing = null;
    },

    // The composition ends with the committed text: it becomes the model's marked text (the
    // caret at its end where the browser's letters are gone) and is committed as it stands.
    finishComposition: function (input, element, committed, caretAtEnd) {
      if (NKBDom.marked !== committed) {
        NKBDom.mark(input, element, committed, caretAtEnd);
      }
      NKBDom.endComposition();
      _nkbWebUnmarkText(input);
      if (element.value !== element.nkbText) {
        // What the browser did beyond the composition.
        NKBDom.takeDifference(input, element);
      }
    },

    // The composition's letters as the model's marked text, the element's selection inside them.
    // A selection of all the letters is how WebKit shows them, not the user's: the caret is at
    // their end.
    mark: function (input, element, text, caretAtEnd) {
      NKBDom.marked = text;
      let [start, end] = NKBDom.selection(element);
      const whole = start === NKBDom.compositionStart && end === start + text.length && end > start;
      if (caretAtEnd || whole) {
        start = end = NKBDom.compositionStart + text.length;
      }
      const inside = Math.max(0, Math.min(text.length, start - NKBDom.compositionStart));
      NKBDom.withText(text, (pointer, length) =>
        _nkbWebSetMarkedText(input, pointer, length, inside, Math.max(0, end - start)));
    },

    // The edit the browser made on its own, as one replacement of the model's text.
    takeDifference: function (input, element) {
      const before = element.nkbText;
      const after = element.value;
      if (before === after) {
        NKBDom.takeSelection(input, element);
        return;
      }
      let prefix = 0;
      const shorter = Math.min(before.length, after.length);
      while (prefix < shorter && before.charCodeAt(prefix) === after.charCodeAt(prefix)) {
        ++prefix;
      }
      let suffix = 0;
      while (suffix < shorter - prefix &&
             before.charCodeAt(before.length - 1 - suffix) === after.charCodeAt(after.length - 1 - suffix)) {
        ++suffix;
      }
      NKBDom.withText(after.substring(prefix, after.length - suffix), (pointer, length) =>
        _nkbWebReplace(input, prefix, before.length - suffix, pointer, length));
    },

    takeSelection: function (input, element) {
      const [start, end] = NKBDom.selection(element);
      if (start !== element.nkbStart || end !== element.nkbEnd) {
        _nkbWebSelect(input, start, end);
      }
    },

    move: function (action) {
      const moving = NKBDom.moving;
      NKBDom.moving = true;
      try {
        action();
      } finally {
        NKBDom.moving = moving;
      }
    },

    // Phone browsers raise their keyboard only for a focus inside a user's gesture: the focus is
    // given again inside the next tap on the page.
    focusInNextGesture: function (input) {
      if (NKBDom.pendingGesture) {
        return;
      }
      const refocus = () => {
        NKBDom.cancelGesture();
        const element = NKBDom.element(NKBDom.focused);
        if (element) {
          NKBDom.move(() => {
            element.blur();
            element.focus({preventScroll: true});
          });
        }
      };
      NKBDom.pendingGesture = refocus;
      document.addEventListener('pointerup', refocus, true);
      document.addEventListener('touchend', refocus, true);
    },

    // The traits of an input as the element's attributes (WebTraits.h).
    applyTraits: function (element, inputMode, autocapitalize, autocorrect, enterKeyHint, secure,
                           autocomplete) {
      element.setAttribute('inputmode', inputMode);
      element.setAttribute('autocapitalize', autocapitalize);
      element.setAttribute('autocorrect', autocorrect ? 'on' : 'off');
      element.spellcheck = !!autocorrect;
      element.setAttribute('enterkeyhint', enterKeyHint);
      element.setAttribute('autocomplete', autocomplete);
      if (!element.nkbMultiline) {
        const type = secure ? 'password' : 'text';
        if (element.type !== type) {
          // Changing the type loses the selection: it is put back.
          const [start, end] = NKBDom.selection(element);
          element.type = type;
          element.setSelectionRange(start, end);
        }
      }
    },

    // --- Declared fields

    // The game's canvas: the module's own (Module.canvas), else the page's first.
    canvas: function () {
      return Module['canvas'] || document.querySelector('canvas');
    },

    // The player taps a declared field (or the browser focuses it): it takes the focus now,
    // inside the tap's own event, which is what makes a phone browser raise its keyboard, and the
    // engine hears of it. The input the model focuses lets the field it stood on go: the show the
    // engine answers with decides which input takes this one over.
    tap: function (element) {
      const current = NKBDom.focused;
      if (current && NKBDom.element(current) !== element) {
        NKBDom.release(current);
      }
      NKBDom.tapped = element;
      // The tap itself gives this field the focus: nothing is to be focused again after it.
      NKBDom.cancelGesture();
      if (document.activeElement !== element) {
        NKBDom.move(() => element.focus({preventScroll: true}));
      }
      _nkbWebFieldTapped(element.nkbField.id);
    },

    // A declared field that no input stands on changed: a password manager filled it, or the
    // player typed before the engine's show came. The value waits for the input that takes the
    // field over, and reaches the model as the player's edit.
    filled: function (element) {
      element.nkbFilled = element.value;
      if (NKBDom.tapped !== element) {
        NKBDom.tapped = element;
        _nkbWebFieldTapped(element.nkbField.id);
      }
    },

    // The input takes over the declared field waiting for its show, if the field is of its kind
    // and still focused (or filled). True when it did.
    adopt: function (input, multiline) {
      const element = NKBDom.tapped;
      if (!element || !element.isConnected || element.nkbMultiline !== !!multiline ||
          (element.nkbFilled == null && document.activeElement !== element)) {
        return false;
      }
      NKBDom.tapped = null;
      NKBDom.create(input, multiline);
      if (NKBDom.focused && NKBDom.focused !== input) {
        NKBDom.release(NKBDom.focused);
      }
      NKBDom.release(input);
      element.nkbInput = input;
      NKBDom.elements[input] = element;
      const filled = element.nkbFilled;
      element.nkbFilled = null;
      if (filled != null) {
        // Once the show has written its text: the filled value replaces it, as the player's edit.
        queueMicrotask(() => {
          if (element.nkbInput === input && NKBDom.focused === input) {
            element.value = filled;
            NKBDom.takeDifference(input, element);
          }
        });
      }
      return true;
    },

    makeField: function (id, multiline) {
      const element = NKBDom.makeElement(multiline);
      element.setAttribute('data-nkb-field', String(id));
      // Over the game's own drawing of the field, and invisible: the game keeps drawing it.
      element.style.cssText = 'position:absolute;box-sizing:border-box;margin:0;padding:0;' +
        'border:0;outline:none;resize:none;overflow:hidden;background:transparent;' +
        'color:transparent;-webkit-text-fill-color:transparent;caret-color:transparent;' +
        'font-size:16px;pointer-events:auto;appearance:none;-webkit-appearance:none';
      NKBDom.listen(element);
      const tapped = (event) => {
        if (!event.isTrusted || NKBDom.tapped === element ||
            (element.nkbInput && NKBDom.focused === element.nkbInput)) {
          // Not the player's, or a tap inside the field being edited (the browser places the
          // caret).
          return;
        }
        NKBDom.tap(element);
      };
      // The first that comes of a tap's events; a screen reader's activation is a click.
      for (const type of ['pointerdown', 'touchend', 'click']) {
        element.addEventListener(type, tapped);
      }
      return element;
    },

    // A field the engine no longer declares. An input that stood on it goes back to its hidden
    // element, which keeps the focus and the keyboard if the field had them.
    removeField: function (element) {
      const input = element.nkbInput;
      const active = document.activeElement === element;
      delete NKBDom.declared[element.nkbField.id];
      if (NKBDom.tapped === element) {
        NKBDom.tapped = null;
      }
      if (input) {
        NKBDom.release(input);
        const own = NKBDom.hidden[input];
        if (active && own && NKBDom.focused === input) {
          NKBDom.write(own, element.nkbText, element.nkbStart, element.nkbEnd);
          NKBDom.move(() => own.focus({preventScroll: true}));
        }
      }
      NKBDom.move(() => element.remove());
    },

    makeLayer: function () {
      const style = document.createElement('style');
      style.textContent = '[data-nkb-field]::selection{background:transparent}' +
        '[data-nkb-field]:-webkit-autofill{transition:background-color 0s 86400s}';
      document.head.appendChild(style);
      const layer = document.createElement('div');
      layer.setAttribute('data-nkb-fields', '');
      layer.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;margin:0;padding:0;' +
        'border:0;overflow:visible;pointer-events:none;z-index:2147483646';
      document.body.appendChild(layer);
      window.addEventListener('resize', NKBDom.layout);
      if (typeof ResizeObserver === 'function') {
        const canvas = NKBDom.canvas();
        if (canvas) {
          new ResizeObserver(NKBDom.layout).observe(canvas);
        }
      }
      return layer;
    },

    // The fields where the canvas shows them: its backing store's pixels scaled to its CSS box.
    layout: function () {
      const layer = NKBDom.layer;
      const canvas = NKBDom.canvas();
      if (!layer) {
        return;
      }
      const rect = canvas ? canvas.getBoundingClientRect() : null;
      const visible = rect && canvas.width > 0 && canvas.height > 0;
      layer.style.display = visible ? '' : 'none';
      if (!visible) {
        return;
      }
      const left = rect.left + window.scrollX + canvas.clientLeft;
      const top = rect.top + window.scrollY + canvas.clientTop;
      const scaleX = (canvas.clientWidth || rect.width) / canvas.width;
      const scaleY = (canvas.clientHeight || rect.height) / canvas.height;
      layer.style.left = left + 'px';
      layer.style.top = top + 'px';
      for (const element of Object.values(NKBDom.declared)) {
        const {x, y, width, height} = element.nkbField;
        element.style.left = x * scaleX + 'px';
        element.style.top = y * scaleY + 'px';
        element.style.width = width * scaleX + 'px';
        element.style.height = height * scaleY + 'px';
      }
    },

    cancelGesture: function () {
      const refocus = NKBDom.pendingGesture;
      if (refocus) {
        document.removeEventListener('pointerup', refocus, true);
        document.removeEventListener('touchend', refocus, true);
        NKBDom.pendingGesture = null;
      }
    },

    // The user's own selections (arrow keys, a long press) reach the model as they happen.
    startSelection: function () {
      document.addEventListener('selectionchange', () => {
        const element = NKBDom.element(NKBDom.focused);
        if (element && document.activeElement === element && !NKBDom.composing) {
          NKBDom.takeSelection(NKBDom.focused, element);
        }
      }, true);
    },

    startKeyboard: function () {
      const report = (x, y, width, height) => {
        NKBDom.keyboardUp = height > 0;
        _nkbWebKeyboardGeometry(x, y, width, height);
      };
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

  nkb_dom_focus__deps: ['$NKBDom'],
  nkb_dom_focus: function (input, multiline) {
    const element = NKBDom.create(input, multiline);
    if (NKBDom.focused && NKBDom.focused !== input) {
      NKBDom.release(NKBDom.focused);
    }
    NKBDom.focused = input;
    if (element.nkbField && document.activeElement === element) {
      // The declared field the player's tap focused: the keyboard is already coming for it.
      return;
    }
    NKBDom.move(() => element.focus({preventScroll: true}));
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      NKBDom.focusInNextGesture(input);
    }
  },

  nkb_dom_blur__deps: ['$NKBDom'],
  nkb_dom_blur: function (input) {
    const element = NKBDom.element(input);
    if (NKBDom.focused === input) {
      NKBDom.focused = 0;
      NKBDom.endComposition();
    }
    if (element) {
      NKBDom.move(() => element.blur());
    }
    NKBDom.release(input);
  },

  nkb_dom_write__deps: ['$NKBDom'],
  nkb_dom_write: function (input, multiline, pointer, length, start, end, marked) {
    const element = NKBDom.create(input, multiline);
    const text = NKBDom.text(pointer, length);
    element.nkbText = text;
    element.nkbStart = start;
    element.nkbEnd = end;
    if (NKBDom.composing && NKBDom.focused === input && marked) {
      // Writing now would end the input method's composition; its end writes the result.
      return;
    }
    if (NKBDom.focused === input) {
      NKBDom.endComposition();
    }
    if (NKBDom.browserComposing === element && document.activeElement === element) {
      // The model committed or dropped the marked letters itself (a program's text, the return
      // key): the browser's input method would go on composing them, and commit them again
      // later. A blur ends its composition (the events of its end are the platform's own) and
      // the focus comes straight back.
      NKBDom.move(() => {
        element.blur();
        element.focus({preventScroll: true});
      });
    }
    if (NKBDom.browserComposing === element) {
      NKBDom.browserComposing = null;
    }
    NKBDom.write(element, text, start, end);
  },

  nkb_dom_traits__deps: ['$NKBDom'],
  nkb_dom_traits: function (input, multiline, inputMode, autocapitalize, autocorrect, enterKeyHint,
                            secure, autocomplete) {
    NKBDom.applyTraits(NKBDom.create(input, multiline), UTF8ToString(inputMode),
                       UTF8ToString(autocapitalize), autocorrect, UTF8ToString(enterKeyHint),
                       secure, UTF8ToString(autocomplete));
  },

  nkb_dom_field_holds_keyboard__deps: ['$NKBDom'],
  nkb_dom_field_holds_keyboard: function () {
    const tapped = NKBDom.tapped;
    return tapped && document.activeElement === tapped ? 1 : 0;
  },

  nkb_dom_keyboard_up__deps: ['$NKBDom'],
  nkb_dom_keyboard_up: function () {
    return NKBDom.keyboardUp ? 1 : 0;
  },

  nkb_dom_adopt__deps: ['$NKBDom'],
  nkb_dom_adopt: function (input, multiline) {
    return NKBDom.adopt(input, multiline) ? 1 : 0;
  },

  // A declaration: begin, one call per field, end. Fields that keep their id keep their element
  // (and its focus); the others go.
  nkb_dom_declare_begin__deps: ['$NKBDom'],
  nkb_dom_declare_begin: function () {
    NKBDom.layer = NKBDom.layer || NKBDom.makeLayer();
    NKBDom.declaring = {};
  },

  nkb_dom_declare_field__deps: ['$NKBDom'],
  nkb_dom_declare_field: function (id, x, y, width, height, label, labelLength, multiline,
                                   inputMode, autocapitalize, autocorrect, enterKeyHint, secure,
                                   autocomplete) {
    let element = NKBDom.declared[id];
    if (element && element.nkbMultiline !== !!multiline) {
      NKBDom.removeField(element);
      element = null;
    }
    if (!element) {
      element = NKBDom.makeField(id, multiline);
      NKBDom.declared[id] = element;
    }
    // The layer keeps the engine's order, which is the order a screen reader reads them in.
    // Moving an element takes its focus away: the one being edited stays where it is.
    const place = NKBDom.layer.children[Object.keys(NKBDom.declaring).length] ?? null;
    if (place !== element && document.activeElement !== element) {
      NKBDom.layer.insertBefore(element, place);
    }
    element.nkbField = {id, x, y, width, height};
    element.setAttribute('aria-label', NKBDom.text(label, labelLength));
    if (!element.nkbInput) {
      // An input that stands on the field keeps the traits its show gave it.
      NKBDom.applyTraits(element, UTF8ToString(inputMode), UTF8ToString(autocapitalize),
                         autocorrect, UTF8ToString(enterKeyHint), secure,
                         UTF8ToString(autocomplete));
    }
    NKBDom.declaring[id] = true;
  },

  nkb_dom_declare_end__deps: ['$NKBDom'],
  nkb_dom_declare_end: function () {
    // Plain objects: the library's objects are written out as literals, where a Map would not
    // survive.
    Object.keys(NKBDom.declared).filter((id) => !NKBDom.declaring[id])
      .map((id) => NKBDom.declared[id]).forEach(NKBDom.removeField);
    NKBDom.declaring = null;
    NKBDom.layout();
  },

  nkb_dom_remove__deps: ['$NKBDom'],
  nkb_dom_remove: function (input) {
    NKBDom.release(input);
    const element = NKBDom.hidden[input];
    delete NKBDom.elements[input];
    delete NKBDom.hidden[input];
    if (NKBDom.focused === input) {
      NKBDom.focused = 0;
    }
    if (element) {
      NKBDom.move(() => element.remove());
    }
  },

  nkb_dom_start__deps: ['$NKBDom'],
  nkb_dom_start: function () {
    NKBDom.startSelection();
    NKBDom.startKeyboard();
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
  nkb_utf8_from_utf16__deps: ['$NKBDom', 'malloc'],
  nkb_utf8_from_utf16: function (text, length, replacing, outLength) {
    const string = NKBDom.text(text, length);
    if (!replacing && !string.isWellFormed()) {
      return 0;
    }
    // Lone surrogates become U+FFFD on the way into the encoder, which writes straight into the
    // module's memory (at most 3 bytes a unit).
    const capacity = string.length * 3 + 1;
    const buffer = _malloc(capacity);
    NKBDom.encoder ??= new TextEncoder();
    const {written} = NKBDom.encoder.encodeInto(string, HEAPU8.subarray(buffer, buffer + capacity));
    HEAP32[outLength >> 2] = written;
    return buffer;
  },
  // Replacing, into a destination of 3 bytes a unit (the report of a text to the engine).
  nkb_utf8_into__deps: ['$NKBDom'],
  nkb_utf8_into: function (text, length, destination) {
    NKBDom.encoder ??= new TextEncoder();
    return NKBDom.encoder.encodeInto(NKBDom.text(text, length),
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

  nkb_dom_screen_width: function () { return window.innerWidth; },
  nkb_dom_screen_height: function () { return window.innerHeight; },
  nkb_dom_screen_scale: function () { return window.devicePixelRatio || 1; },
});
