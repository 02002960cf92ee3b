// The element pool: each input's own hidden <input> or <textarea>, which element stands for each
// input now (its own or a declared field that took it over), the input the platform focused, the
// platform's own focus moves, the input's traits as attributes, and the model's text and
// selection written into the element.
mergeInto(LibraryManager.library, {
  $NKBPool__deps: ['$NKBEvents'],
  $NKBPool: {
    // The element that stands for each input now, by the input's address: its own hidden one, or
    // the declared field that took it over.
    elements: {},
    // Each input's own hidden element.
    hidden: {},
    // The input the platform gave the focus to (0: none).
    focused: 0,
    // True while the platform itself moves the focus: the focus and blur events that follow are
    // its own, not the user's.
    moving: false,
    // The focus waiting for the next tap, when a show came outside a user gesture.
    pendingGesture: null,

    element: function (input) {
      return NKBPool.elements[input];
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
      let element = NKBPool.element(input);
      if (element) {
        return element;
      }
      element = NKBPool.makeElement(multiline);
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
      NKBEvents.listen(element);
      NKBPool.elements[input] = element;
      NKBPool.hidden[input] = element;
      document.body.appendChild(element);
      return element;
    },

    // The input no longer stands on a declared field: its own hidden element serves it again.
    release: function (input) {
      const element = NKBPool.elements[input];
      if (!element || !element.nkbField) {
        return;
      }
      element.nkbInput = 0;
      if (NKBPool.hidden[input]) {
        NKBPool.elements[input] = NKBPool.hidden[input];
      } else {
        delete NKBPool.elements[input];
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
      const [selectionStart, selectionEnd] = NKBPool.selection(element);
      if (selectionStart !== start || selectionEnd !== end) {
        element.setSelectionRange(start, end);
      }
    },

    selection: function (element) {
      return [element.selectionStart ?? 0, element.selectionEnd ?? 0];
    },

    move: function (action) {
      const moving = NKBPool.moving;
      NKBPool.moving = true;
      try {
        action();
      } finally {
        NKBPool.moving = moving;
      }
    },

    // The element loses the focus and takes it straight back: the browser ends what it had
    // going there (its composition, a focus outside the user's gesture).
    refocus: function (element) {
      NKBPool.move(() => {
        element.blur();
        element.focus({preventScroll: true});
      });
    },

    // Only the platform gives the hidden inputs the focus.
    focusedByBrowser: function (element) {
      if (!NKBPool.moving && NKBPool.focused !== element.nkbInput) {
        NKBPool.move(() => element.blur());
      }
    },

    // Phone browsers raise their keyboard only for a focus inside a user's gesture: the focus is
    // given again inside the next tap on the page.
    focusInNextGesture: function (input) {
      if (NKBPool.pendingGesture) {
        return;
      }
      const refocus = () => {
        NKBPool.cancelGesture();
        const element = NKBPool.element(NKBPool.focused);
        if (element) {
          NKBPool.refocus(element);
        }
      };
      NKBPool.pendingGesture = refocus;
      document.addEventListener('pointerup', refocus, true);
      document.addEventListener('touchend', refocus, true);
    },

    cancelGesture: function () {
      const refocus = NKBPool.pendingGesture;
      if (refocus) {
        document.removeEventListener('pointerup', refocus, true);
        document.removeEventListener('touchend', refocus, true);
        NKBPool.pendingGesture = null;
      }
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
          const [start, end] = NKBPool.selection(element);
          element.type = type;
          element.setSelectionRange(start, end);
        }
      }
    },
  },

  nkb_dom_focus__deps: ['$NKBPool'],
  nkb_dom_focus: function (input, multiline) {
    const element = NKBPool.create(input, multiline);
    if (NKBPool.focused && NKBPool.focused !== input) {
      NKBPool.release(NKBPool.focused);
    }
    NKBPool.focused = input;
    if (element.nkbField && document.activeElement === element) {
      // The declared field the player's tap focused: the keyboard is already coming for it.
      return;
    }
    NKBPool.move(() => element.focus({preventScroll: true}));
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      NKBPool.focusInNextGesture(input);
    }
  },

  nkb_dom_blur__deps: ['$NKBPool', '$NKBComposition'],
  nkb_dom_blur: function (input) {
    const element = NKBPool.element(input);
    if (NKBPool.focused === input) {
      NKBPool.focused = 0;
      NKBComposition.end();
    }
    if (element) {
      NKBPool.move(() => element.blur());
    }
    NKBPool.release(input);
  },

  nkb_dom_write__deps: ['$NKBPool', '$NKBText', '$NKBComposition'],
  nkb_dom_write: function (input, multiline, pointer, length, start, end, marked) {
    const element = NKBPool.create(input, multiline);
    const text = NKBText.text(pointer, length);
    element.nkbText = text;
    element.nkbStart = start;
    element.nkbEnd = end;
    const focused = NKBPool.focused === input;
    if (NKBComposition.active() && focused && marked) {
      // Writing now would end the input method's composition; its end writes the result.
      return;
    }
    if (focused) {
      NKBComposition.end();
    }
    if (NKBComposition.browser === element) {
      // The model committed or dropped the marked letters itself (a program's text, the return
      // key): the browser's input method would go on composing them, and commit them again
      // later. A blur ends its composition (the events of its end are the platform's own) and
      // the focus comes straight back.
      if (document.activeElement === element) {
        NKBPool.refocus(element);
      }
      NKBComposition.browser = null;
    }
    NKBPool.write(element, text, start, end);
  },

  nkb_dom_traits__deps: ['$NKBPool'],
  nkb_dom_traits: function (input, multiline, inputMode, autocapitalize, autocorrect, enterKeyHint,
                            secure, autocomplete) {
    NKBPool.applyTraits(NKBPool.create(input, multiline), UTF8ToString(inputMode),
                        UTF8ToString(autocapitalize), autocorrect, UTF8ToString(enterKeyHint),
                        secure, UTF8ToString(autocomplete));
  },

  nkb_dom_remove__deps: ['$NKBPool'],
  nkb_dom_remove: function (input) {
    NKBPool.release(input);
    const element = NKBPool.hidden[input];
    delete NKBPool.elements[input];
    delete NKBPool.hidden[input];
    if (NKBPool.focused === input) {
      NKBPool.focused = 0;
    }
    if (element) {
      NKBPool.move(() => element.remove());
    }
  },
});
