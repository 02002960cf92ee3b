// The input method's composition in the focused element, as one state: what the model follows of
// it (idle, composing, its letters deleted, being committed), where its letters start and the
// letters the model has marked; and, apart, the element the browser itself still composes in.
mergeInto(LibraryManager.library, {
  $NKBComposition: {
    // The model follows no composition.
    IDLE: 'idle',
    // The browser composes and the model marks the same letters.
    COMPOSING: 'composing',
    // The browser deleted the composition's letters (WebKit's way to commit them).
    DELETED: 'deleted',
    // The composition ended empty after its letters were deleted: the committed text is coming as
    // an insertion into `element` (WebKit).
    COMMITTING: 'committing',

    state: 'idle',
    element: null,
    // Where the composition's letters start, and the letters the model has marked (null before
    // the first).
    start: 0,
    marked: null,
    // The element the browser's input method composes in (null: none). It outlives the model's
    // composition: the model may end that first (a program's text, the return key).
    browser: null,

    active: function () {
      return NKBComposition.state !== NKBComposition.IDLE;
    },

    committingIn: function (element) {
      return NKBComposition.state === NKBComposition.COMMITTING &&
        NKBComposition.element === element;
    },

    begin: function (element, start) {
      NKBComposition.state = NKBComposition.COMPOSING;
      NKBComposition.element = element;
      NKBComposition.start = start;
      NKBComposition.marked = null;
    },

    // The browser deleted the letters it composes.
    deleted: function () {
      if (NKBComposition.state === NKBComposition.COMPOSING) {
        NKBComposition.state = NKBComposition.DELETED;
      }
    },

    // The awaited commit's token, which tells it from a later one in the same element.
    awaitedCommit: 0,

    // Waits for the committed text in the element; answers the wait's token (see awaiting).
    awaitCommit: function (element) {
      NKBComposition.state = NKBComposition.COMMITTING;
      NKBComposition.element = element;
      return ++NKBComposition.awaitedCommit;
    },

    // Whether the element still waits for the commit the token names.
    awaiting: function (element, token) {
      return NKBComposition.committingIn(element) && NKBComposition.awaitedCommit === token;
    },

    // The model no longer follows the browser's composition: the next write ends it.
    end: function () {
      NKBComposition.state = NKBComposition.IDLE;
      NKBComposition.element = null;
      NKBComposition.marked = null;
    },

    // The browser's composition in the element ended; a commit still coming keeps it going.
    browserEnded: function (element) {
      if (NKBComposition.browser === element && !NKBComposition.committingIn(element)) {
        NKBComposition.browser = null;
      }
    },
  },
});
