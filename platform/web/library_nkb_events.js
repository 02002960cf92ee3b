// The browser's events on the hidden and declared inputs, turned into the edit operations of
// NKBEdits in one place. The browser's cancelable edits are cancelled and handed to the model;
// compositions cannot be cancelled and become the model's marked text. What each engine does
// differently is NKBEngines'.
mergeInto(LibraryManager.library, {
  $NKBEvents__deps: ['$NKBComposition', '$NKBEdits', '$NKBEngines', '$NKBPool', '$NKBFields'],
  $NKBEvents: {
    // A typed text the browser is inserting on its own: {element, start, end, data, before}.
    typing: null,

    // The edits whose range the browser's beforeinput gives: cancelled, and handed to the model.
    // Word and line deletions and the like are left to the browser (only it knows their range),
    // and the input event hands the difference to the model.
    cancelled: {
      insertReplacementText: 'paste',
      insertFromComposition: 'paste',
      insertFromPaste: 'paste',
      insertFromDrop: 'paste',
      insertFromYank: 'paste',
      deleteByCut: 'paste',
      insertLineBreak: 'pressReturn',
      insertParagraph: 'pressReturn',
      deleteContentBackward: 'deleteBackward',
      // The browser's history does not know the model's edits.
      historyUndo: null,
      historyRedo: null,
    },

    listen: function (element) {
      // The input the element stands for now; a declared field that no input has taken over is
      // left to the browser, and its edits wait for the engine's show (see NKBFields.filled).
      for (const type of ['keydown', 'beforeinput', 'input', 'compositionstart', 'compositionend',
                          'focus', 'blur']) {
        element.addEventListener(type, (event) => NKBEvents[type](event, element));
      }
    },

    keydown: function (event, element) {
      const input = element.nkbInput;
      if (!input) {
        return;
      }
      // The input method's own keys (they confirm or edit its composition) are its business.
      if (event.keyCode === 229 || event.key === 'Process') {
        return;
      }
      NKBEngines.take('settle', event, element, input);
      const composing = NKBComposition.active();
      if (composing && NKBEngines.lists('commitKeys', event.key)) {
        // As on a device, the marked letters are committed first.
        NKBEdits.commitMarked(input);
      } else if (event.isComposing || composing) {
        return;
      }
      const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
      const [start, end] = NKBPool.selection(element);
      if (event.key === 'Enter' && plain && !event.shiftKey) {
        event.preventDefault();
        NKBEdits.pressReturn(input, start, end);
      } else if (event.key === 'Backspace' && plain) {
        // Also in an empty field, where the browser has no edit to announce.
        event.preventDefault();
        NKBEdits.deleteBackward(input, start, end);
      }
    },

    beforeinput: function (event, element) {
      const input = element.nkbInput;
      // While the platform moves the focus: the end of a composition it ended itself.
      if (!input || NKBPool.moving) {
        return;
      }
      NKBEngines.take('settle', event, element, input);
      if (NKBEngines.take('beforeInput', event, element, input)) {
        return;
      }
      const own = NKBEngines.lists('userEdits', event.inputType);
      if (!event.cancelable || NKBComposition.active() || (event.isComposing && !own)) {
        // Compositions cannot be cancelled: the committed text is taken when they end.
        return;
      }
      const [start, end] = NKBPool.selection(element);
      NKBEvents.typing = null;
      if (event.inputType === 'insertText' && typeof event.data === 'string') {
        // A typed text: the browser's own insertion stands, and the input event hands the
        // same insertion to the model, so that the element is written only when the model's
        // result differs from the browser's.
        NKBEvents.typing = {element, start, end, data: event.data, before: element.value};
        return;
      }
      if (!Object.prototype.hasOwnProperty.call(NKBEvents.cancelled, event.inputType)) {
        return;
      }
      event.preventDefault();
      const operation = NKBEvents.cancelled[event.inputType];
      if (operation) {
        NKBEdits[operation](input, start, end, event);
      }
    },

    input: function (event, element) {
      const input = element.nkbInput;
      if (!input) {
        if (element.nkbField) {
          NKBFields.filled(element);
        }
        return;
      }
      if (NKBPool.moving) {
        return;
      }
      const typing = NKBEvents.typing;
      if (NKBComposition.active()) {
        // The browser shows the composition in the element; the model marks the same letters.
        if (event.inputType === 'insertCompositionText' && typeof event.data === 'string' &&
            event.data !== NKBComposition.marked) {
          NKBEdits.compose(input, element, event.data ?? '');
        }
      } else if (typing && typing.element === element && event.inputType === 'insertText') {
        NKBEvents.typing = null;
        const before = typing.before;
        if (element.value === before.slice(0, typing.start) + typing.data + before.slice(typing.end)) {
          NKBEdits.insert(input, typing.start, typing.end, typing.data);
        } else {
          NKBEdits.takeDifference(input, element);
        }
      } else if (!event.isComposing || NKBEngines.lists('inputsWhileComposing', event.inputType)) {
        NKBEdits.takeDifference(input, element);
      }
    },

    compositionstart: function (event, element) {
      const input = element.nkbInput;
      if (!input) {
        return;
      }
      NKBEngines.take('settle', event, element, input);
      // The composition replaces the selection the element has now (one the player made just
      // before may not have reached the model yet). The model takes it before the element counts
      // as composing: its write then is no end of the browser's composition.
      NKBEdits.select(input, element);
      NKBComposition.browser = element;
      NKBComposition.begin(element, Math.min(...NKBPool.selection(element)));
    },

    compositionend: function (event, element) {
      NKBComposition.browserEnded(element);
      const input = element.nkbInput;
      if (!input || NKBPool.moving || NKBEngines.take('compositionEnd', event, element, input)) {
        return;
      }
      if (!NKBComposition.active()) {
        // The model ended it first (a program's text, the return key), or an end without a
        // start: what the browser did is taken as it is.
        if (element.value !== element.nkbText) {
          NKBEdits.takeDifference(input, element);
        }
        return;
      }
      NKBEdits.commit(input, element, event.data ?? '', false);
    },

    focus: function (event, element) {
      if (element.nkbField) {
        NKBFields.focusedByBrowser(element);
      } else {
        NKBPool.focusedByBrowser(element);
      }
    },

    blur: function (event, element) {
      // A window losing the focus keeps the element active: that is no dismissal.
      if (NKBPool.moving || document.activeElement === element) {
        return;
      }
      if (NKBFields.tapped === element) {
        NKBFields.leftTapped(element);
        return;
      }
      const input = element.nkbInput;
      if (input && NKBPool.focused === input) {
        NKBEngines.take('settle', event, element, input);
        NKBEdits.leave(input);
      }
    },

    // The user's own selections (arrow keys, a long press) reach the model as they happen.
    start: function () {
      document.addEventListener('selectionchange', () => {
        const element = NKBPool.element(NKBPool.focused);
        if (element && document.activeElement === element && !NKBComposition.active()) {
          NKBEdits.select(NKBPool.focused, element);
        }
      }, true);
    },
  },
});
