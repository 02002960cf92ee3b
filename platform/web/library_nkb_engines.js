// What each browser engine's input method does differently, as small parts over one default. The
// default is Chromium's order: the composition's letters come as uncancelable insertions while it
// composes, and its end carries the committed text. A part answers only the events of its own
// engine's ways, so all of them stand together in every engine (the browser suite replays each
// engine's recorded events in the others).
mergeInto(LibraryManager.library, {
  $NKBEngines__deps: ['$NKBComposition', '$NKBEdits'],
  $NKBEngines: {
    default: {
      // A replacement the input method offers comes while the browser still calls it composing:
      // it is the user's edit all the same.
      userEdits: ['insertReplacementText'],
      // Inputs taken as the user's edit although the browser calls them composing.
      inputsWhileComposing: [],
      // Keys that commit the marked letters before they act.
      commitKeys: [],
    },

    // WebKit commits a composition by deleting its letters, ending it empty and then inserting
    // the committed text with a cancelable insertFromComposition; a second end follows. A
    // character from outside the keyboard comes as an insertFromComposition without a start.
    webkit: {
      userEdits: ['insertFromComposition'],
      inputsWhileComposing: ['insertFromComposition'],

      beforeInput: function (event, element, input) {
        if (event.inputType === 'deleteCompositionText' && NKBComposition.active()) {
          NKBComposition.deleted();
          return true;
        }
        if (event.inputType === 'insertFromComposition' && event.cancelable &&
            NKBComposition.committingIn(element)) {
          // The committed text in place of the deleted letters.
          event.preventDefault();
          NKBEdits.commit(input, element, event.data ?? '', true);
          return true;
        }
        return false;
      },

      compositionEnd: function (event, element, input) {
        if (NKBComposition.committingIn(element)) {
          // The second end: the insertion committed already.
          return true;
        }
        const composition = NKBComposition;
        const deleted = composition.state === composition.DELETED ||
          composition.state === composition.COMMITTING;
        const committed = event.data ?? '';
        if (committed !== '' || !deleted || !composition.marked) {
          return false;
        }
        // The committed text comes next as an insertion, in this task or a later one (IBus sends
        // its commit apart from the end of its letters); the letters stay marked until it comes,
        // another edit shows that none will (see settle), or none came within the wait.
        const awaited = composition.awaitCommit(element);
        setTimeout(() => {
          if (NKBComposition.awaiting(element, awaited)) {
            NKBEdits.withdraw(input, element);
          }
        }, NKBEngines.webkit.commitWaitMs);
        return true;
      },

      // How long a commit may come after the empty end, in milliseconds: an input method's
      // commit follows the end of its letters within a frame or two.
      commitWaitMs: 100,

      // Any other edit or move after an empty end means that no insertion will commit the
      // deleted letters: the composition was cancelled, and its letters go before the edit.
      settle: function (event, element, input) {
        if (NKBComposition.committingIn(element) && event.inputType !== 'insertFromComposition') {
          NKBEdits.withdraw(input, element);
        }
        return false;
      },
    },

    // Firefox's keyboard sends return and delete as plain keys while it composes. Its commit
    // when the platform takes the focus away (an end and an input) comes inside the platform's
    // own move, which every listener leaves alone; the input after its end is an edit without a
    // composition, taken as such.
    firefox: {
      commitKeys: ['Enter', 'Backspace'],
    },

    parts: ['default', 'webkit', 'firefox'],

    // Whether a part lists the value under the name.
    lists: function (name, value) {
      return NKBEngines.parts.some((part) => (NKBEngines[part][name] ?? []).includes(value));
    },

    // The first part that takes the event with its hook; false when none does (the default).
    take: function (hook, event, element, input) {
      return NKBEngines.parts.some((part) => {
        const handler = NKBEngines[part][hook];
        return handler ? handler(event, element, input) : false;
      });
    },
  },
});
