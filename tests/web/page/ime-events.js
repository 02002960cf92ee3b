// The events each engine's input method sends, recorded from the browsers themselves, replayed on
// the focused hidden input in any engine (the scenario command `replay NAME`): so the paths an
// engine takes are played also where they cannot be typed (Safari's on WebKit, where WebDriver
// composes nothing but GTK's Unicode entry).
//
// A row: [event type, inputType, data, cancelable, isComposing]. An input row carries out the
// browser's own edit first, unless the beforeinput before it was cancelled: an insertion of
// composition text replaces the composition's letters (at first the selection), a deletion of
// composition text removes them, any other insertion replaces the selection. A row ['task']
// leaves the rest to a later task, a timer of no delay set after the events before it (so after
// any timer those set).
'use strict';

(() => {
  const recordings = {
    // Chromium 156: Input.imeSetComposition "k", "ka", "か", then the commit of "か".
    'chromium-composition': [
      ['compositionstart', null, '', true, null],
      ['compositionupdate', null, 'k', true, null],
      ['beforeinput', 'insertCompositionText', 'k', false, true],
      ['input', 'insertCompositionText', 'k', false, true],
      ['compositionupdate', null, 'ka', true, null],
      ['beforeinput', 'insertCompositionText', 'ka', false, true],
      ['input', 'insertCompositionText', 'ka', false, true],
      ['compositionupdate', null, '\u304b', true, null],
      ['beforeinput', 'insertCompositionText', '\u304b', false, true],
      ['input', 'insertCompositionText', '\u304b', false, true],
      ['compositionupdate', null, '\u304b', true, null],
      ['beforeinput', 'insertCompositionText', '\u304b', false, true],
      ['input', 'insertCompositionText', '\u304b', false, true],
      ['compositionend', null, '\u304b', true, null],
    ],
    // Firefox ESR 153: its text-input processor composing "k", "ka", "か" and committing. The
    // last input comes after the composition's end.
    'firefox-composition': [
      ['compositionstart', null, '', false, null],
      ['compositionupdate', null, 'k', false, null],
      ['beforeinput', 'insertCompositionText', 'k', false, true],
      ['input', 'insertCompositionText', 'k', false, true],
      ['compositionupdate', null, 'ka', false, null],
      ['beforeinput', 'insertCompositionText', 'ka', false, true],
      ['input', 'insertCompositionText', 'ka', false, true],
      ['compositionupdate', null, '\u304b', false, null],
      ['beforeinput', 'insertCompositionText', '\u304b', false, true],
      ['input', 'insertCompositionText', '\u304b', false, true],
      ['beforeinput', 'insertCompositionText', '\u304b', false, true],
      ['input', 'insertCompositionText', '\u304b', false, true],
      ['compositionend', null, '\u304b', false, null],
      ['input', 'insertCompositionText', '\u304b', false, false],
    ],
    // WebKitGTK 2.50: GTK's Unicode entry (ctrl+shift+U, 3 0 4 b, space) composing "u" to
    // "u304b" and committing "か": the letters are deleted, the composition ends empty, the
    // committed text comes as a cancelable insertion and a second end follows.
    'webkit-unicode-entry': [
      ['compositionstart', null, '', true, null],
      ['compositionupdate', null, 'u', true, null],
      ['beforeinput', 'insertCompositionText', 'u', false, true],
      ['input', 'insertCompositionText', 'u', false, true],
      ['compositionupdate', null, 'u3', true, null],
      ['beforeinput', 'insertCompositionText', 'u3', false, true],
      ['input', 'insertCompositionText', 'u3', false, true],
      ['compositionupdate', null, 'u30', true, null],
      ['beforeinput', 'insertCompositionText', 'u30', false, true],
      ['input', 'insertCompositionText', 'u30', false, true],
      ['compositionupdate', null, 'u304', true, null],
      ['beforeinput', 'insertCompositionText', 'u304', false, true],
      ['input', 'insertCompositionText', 'u304', false, true],
      ['compositionupdate', null, 'u304b', true, null],
      ['beforeinput', 'insertCompositionText', 'u304b', false, true],
      ['input', 'insertCompositionText', 'u304b', false, true],
      ['beforeinput', 'deleteCompositionText', null, false, true],
      ['input', 'deleteCompositionText', null, false, true],
      ['compositionend', null, '', true, null],
      ['beforeinput', 'insertFromComposition', '\u304b', true, true],
      ['input', 'insertFromComposition', '\u304b', false, true],
      ['compositionend', null, '\u304b', true, null],
    ],
    // WebKitGTK 2.50: a character that is no key of the keyboard (WebDriver's "😀"): committed
    // by the input method without a composition before it.
    'webkit-commit-without-start': [
      ['beforeinput', 'insertFromComposition', '\ud83d\ude00', true, true],
      ['input', 'insertFromComposition', '\ud83d\ude00', false, true],
      ['compositionend', null, '\ud83d\ude00', true, null],
    ],
    // WebKitGTK 2.50 with IBus: a commit of "ka" as "か" whose insertion comes a task after
    // the empty end (about half of its commits).
    'webkit-split-commit': [
      ['compositionstart', null, '', true, null],
      ['compositionupdate', null, 'k', true, null],
      ['beforeinput', 'insertCompositionText', 'k', false, true],
      ['input', 'insertCompositionText', 'k', false, true],
      ['compositionupdate', null, 'ka', true, null],
      ['beforeinput', 'insertCompositionText', 'ka', false, true],
      ['input', 'insertCompositionText', 'ka', false, true],
      ['beforeinput', 'deleteCompositionText', null, false, true],
      ['input', 'deleteCompositionText', null, false, true],
      ['compositionend', null, '', true, null],
      ['task'],
      ['beforeinput', 'insertFromComposition', '\u304b', true, true],
      ['input', 'insertFromComposition', '\u304b', false, true],
      ['compositionend', null, '\u304b', true, null],
    ],
    // A composition cancelled as WebKit ends one: its letters deleted and the composition ended
    // empty, with no insertion after it.
    'webkit-cancel': [
      ['compositionstart', null, '', true, null],
      ['compositionupdate', null, 'k', true, null],
      ['beforeinput', 'insertCompositionText', 'k', false, true],
      ['input', 'insertCompositionText', 'k', false, true],
      ['beforeinput', 'deleteCompositionText', null, false, true],
      ['input', 'deleteCompositionText', null, false, true],
      ['compositionend', null, '', true, null],
    ],
  };

  // An engine's input event; its inputType also where this engine's constructor knows no such
  // type (Chromium's has no insertFromComposition).
  const inputEvent = (type, inputType, data, cancelable, isComposing) => {
    const event = new InputEvent(type, {inputType, data, cancelable, isComposing, bubbles: true});
    if (event.inputType !== inputType) {
      Object.defineProperty(event, 'inputType', {value: inputType});
    }
    return event;
  };

  // The focused input the bridge listens on, or null.
  const focusedInput = () => {
    const element = document.activeElement;
    return element &&
      (element.hasAttribute('data-nkb-input') || element.hasAttribute('data-nkb-field')) ?
      element : null;
  };

  // The composition the events go on: its element and its letters' range there. A blur ends it,
  // as it ends the browser's own.
  let composition = null;
  window.addEventListener('blur', (event) => {
    if (composition && composition.element === event.target) {
      composition = null;
    }
  }, true);

  const play = (element, rows) => {
    let cancelled = false;
    const replace = (start, end, text) => {
      window.nkbImeEvents.editing = true;
      try {
        element.value = element.value.slice(0, start) + text + element.value.slice(end);
        element.setSelectionRange(start + text.length, start + text.length);
      } finally {
        window.nkbImeEvents.editing = false;
      }
    };
    const letters = () => {
      if (!composition || composition.element !== element) {
        composition = {element, from: element.selectionStart, to: element.selectionEnd};
      }
      return composition;
    };
    const rest = (from) => rows.slice(from).every(
      ([type, inputType, data, cancelable, isComposing], row) => {
        if (type === 'task') {
          setTimeout(() => play(element, rows.slice(from + row + 1)), 0);
          return false;
        }
        if (type.startsWith('composition')) {
          if (type === 'compositionstart') {
            composition = null;
            letters();
          }
          element.dispatchEvent(new CompositionEvent(type, {data, bubbles: true, cancelable}));
        } else if (type === 'beforeinput') {
          cancelled = !element.dispatchEvent(inputEvent(type, inputType, data, cancelable,
                                                        isComposing));
        } else {
          if (!cancelled) {
            if (inputType === 'insertCompositionText') {
              const range = letters();
              replace(range.from, range.to, data);
              range.to = range.from + data.length;
            } else if (inputType === 'deleteCompositionText') {
              const range = letters();
              replace(range.from, range.to, '');
              range.to = range.from;
            } else {
              replace(element.selectionStart, element.selectionEnd, data ?? '');
            }
          }
          cancelled = false;
          element.dispatchEvent(inputEvent(type, inputType, data, false, isComposing));
        }
        return true;
      });
    rest(0);
  };

  window.nkbImeEvents = {
    names: () => Object.keys(recordings),

    // True while the browser's own edit is played (not the page's write).
    editing: false,

    replay(name) {
      const rows = recordings[name];
      if (!rows) {
        throw new Error('no recording ' + name);
      }
      const element = focusedInput();
      if (element) {
        play(element, rows);
      }
    },

    // WebKit's input method composing the letters, as in its recordings above: the first
    // letters start a composition, each update replaces its letters, and no letters end it as a
    // cancel does.
    compose(text) {
      const element = focusedInput();
      if (!element) {
        return;
      }
      const open = composition && composition.element === element && composition.open;
      if (text === '') {
        if (open) {
          play(element, recordings['webkit-cancel'].slice(-3));
          composition = null;
        }
        return;
      }
      const rows = [];
      if (!open) {
        rows.push(['compositionstart', null, '', true, null]);
      }
      rows.push(['compositionupdate', null, text, true, null],
                ['beforeinput', 'insertCompositionText', text, false, true],
                ['input', 'insertCompositionText', text, false, true]);
      play(element, rows);
      // The page may have ended it (a blur).
      if (composition) {
        composition.open = true;
      }
    },

    // WebKit's commit of the composed letters: deleted, the composition ended empty, the
    // letters inserted by a cancelable insertion, and a second end.
    commit(text) {
      const element = focusedInput();
      if (!element || !composition || composition.element !== element || !composition.open) {
        return;
      }
      composition.open = false;
      play(element, [
        ['beforeinput', 'deleteCompositionText', null, false, true],
        ['input', 'deleteCompositionText', null, false, true],
        ['compositionend', null, '', true, null],
        ['beforeinput', 'insertFromComposition', text, true, true],
        ['input', 'insertFromComposition', text, false, true],
        ['compositionend', null, text, true, null],
      ]);
      composition = null;
    },
  };
})();
