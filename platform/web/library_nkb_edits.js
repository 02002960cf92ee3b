// The edit operations the browser's events become, handed to the C++ model as the user's actions:
// insert, delete, compose (the marked text), commit, withdraw, select, return, paste, and the
// edit the browser made on its own as one replacement. The model's result is written back into
// the element by the model itself.
mergeInto(LibraryManager.library, {
  $NKBEdits__deps: ['$NKBText', '$NKBComposition', '$NKBPool'],
  $NKBEdits: {
    insert: function (input, start, end, text) {
      NKBText.withText(text, (pointer, length) =>
        _nkbWebInsertText(input, start, end, pointer, length));
    },

    deleteBackward: function (input, start, end) {
      _nkbWebDeleteBackward(input, start, end);
    },

    pressReturn: function (input, start, end) {
      _nkbWebReturn(input, start, end);
    },

    // A paste, drop, yank or replacement: its text from the event (a cut is an empty one).
    paste: function (input, start, end, event) {
      let text = event.data;
      if (text == null && event.dataTransfer) {
        text = event.dataTransfer.getData('text/plain');
      }
      if (event.inputType === 'deleteByCut') {
        text = '';
      }
      NKBEdits.insert(input, start, end, text ?? '');
    },

    // The element's selection, where it differs from the model's.
    select: function (input, element) {
      const [start, end] = NKBPool.selection(element);
      if (start !== element.nkbStart || end !== element.nkbEnd) {
        _nkbWebSelect(input, start, end);
      }
    },

    // The composition's letters as the model's marked text, the element's selection inside them.
    // A selection of all the letters is how WebKit shows them, not the user's: the caret is at
    // their end.
    compose: function (input, element, text, caretAtEnd) {
      const composition = NKBComposition;
      composition.marked = text;
      let [start, end] = NKBPool.selection(element);
      const whole = start === composition.start && end === start + text.length && end > start;
      if (caretAtEnd || whole) {
        start = end = composition.start + text.length;
      }
      const inside = Math.max(0, Math.min(text.length, start - composition.start));
      NKBText.withText(text, (pointer, length) =>
        _nkbWebSetMarkedText(input, pointer, length, inside, Math.max(0, end - start)));
    },

    // The marked letters committed as they stand (the return or delete key while they are).
    commitMarked: function (input) {
      NKBComposition.end();
      _nkbWebUnmarkText(input);
    },

    // The composition ends with the committed text: it becomes the model's marked text (the
    // caret at its end where the browser's letters are gone) and is committed as it stands.
    commit: function (input, element, committed, caretAtEnd) {
      if (NKBComposition.marked !== committed) {
        NKBEdits.compose(input, element, committed, caretAtEnd);
      }
      NKBEdits.commitMarked(input);
      if (element.value !== element.nkbText) {
        // What the browser did beyond the composition.
        NKBEdits.takeDifference(input, element);
      }
    },

    // The composition cancelled: its letters go.
    withdraw: function (input, element) {
      NKBEdits.commit(input, element, '', false);
    },

    // The edit the browser made on its own, as one replacement of the model's text.
    takeDifference: function (input, element) {
      const before = element.nkbText;
      const after = element.value;
      if (before === after) {
        NKBEdits.select(input, element);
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
      NKBText.withText(after.substring(prefix, after.length - suffix), (pointer, length) =>
        _nkbWebReplace(input, prefix, before.length - suffix, pointer, length));
    },

    // The user left the input the platform focused.
    leave: function (input) {
      NKBPool.focused = 0;
      NKBComposition.end();
      _nkbWebUserBlur(input);
    },
  },
});
