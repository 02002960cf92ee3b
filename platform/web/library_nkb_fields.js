// The declared-field layer: the real, labelled inputs laid over the fields the engine draws on its
// canvas (which also lets screen readers and password managers find them), placed where the
// canvas shows them; the player's tap on one, or a fill, that waits for the engine's show; and the
// input that takes the tapped field over.
mergeInto(LibraryManager.library, {
  $NKBFields__deps: ['$NKBPool', '$NKBEvents', '$NKBEdits', '$NKBText', '$NKBComposition'],
  $NKBFields: {
    // The declared fields' elements by the engine's ids, the layer over the canvas that holds
    // them, and the ids of a declaration under way.
    declared: {},
    layer: null,
    declaring: null,
    // The declared field that a tap focused (or a password manager filled) and that waits for the
    // engine's show: the next input the platform focuses takes it over.
    tapped: null,

    // The game's canvas: the module's own (Module.canvas), else the page's first.
    canvas: function () {
      return Module['canvas'] || document.querySelector('canvas');
    },

    // The player taps a declared field (or the browser focuses it): it takes the focus now,
    // inside the tap's own event, which is what makes a phone browser raise its keyboard, and the
    // engine hears of it. The input the model focuses lets the field it stood on go: the show the
    // engine answers with decides which input takes this one over.
    tap: function (element) {
      const current = NKBPool.focused;
      if (current && NKBPool.element(current) !== element) {
        // The field being left commits its marked letters now, in every engine alike (some end
        // the composition at the tap's pointer event, others only as the focus moves): they are
        // reported under that field's id before the engine hears of the tap.
        if (NKBComposition.active()) {
          NKBEdits.commitMarked(current);
        }
        NKBPool.release(current);
      }
      NKBFields.tapped = element;
      // The tap itself gives this field the focus: nothing is to be focused again after it.
      NKBPool.cancelGesture();
      if (document.activeElement !== element) {
        NKBPool.move(() => element.focus({preventScroll: true}));
      }
      _nkbWebFieldTapped(element.nkbField.id);
    },

    // A declared field focused by the browser itself (the tab key, a screen reader): the same as a
    // tap on it.
    focusedByBrowser: function (element) {
      if (!NKBPool.moving && !element.nkbInput && NKBFields.tapped !== element) {
        NKBFields.tap(element);
      }
    },

    // The player left a tapped field before the engine's show came: the input the model still
    // focuses has lost the keyboard with it.
    leftTapped: function (element) {
      NKBFields.tapped = null;
      const current = NKBPool.focused;
      if (current && document.activeElement !== NKBPool.element(current)) {
        NKBEdits.leave(current);
      }
    },

    // A declared field that no input stands on changed: a password manager filled it (with
    // others, in any order), or the player typed before the engine's show came. The value
    // reaches the engine at once under the field's id, validated by the field's declared
    // configuration, and the field holds the result (nkb_dom_field_value). A fill is no tap: the
    // keyboard stays where the player is. In the field the player tapped, the value also
    // replaces the text the engine's show brings, as the player's edit.
    filled: function (element) {
      NKBText.withText(element.nkbText, (before, beforeLength) =>
        NKBText.withText(element.value, (value, valueLength) =>
          _nkbWebFieldFilled(element.nkbField.id, before, beforeLength, value, valueLength)));
      if (NKBFields.tapped === element) {
        element.nkbFilled = element.value;
      }
    },

    // The input takes over the declared field waiting for its show, if the field is of its kind
    // and still focused (or filled). True when it did.
    adopt: function (input, multiline) {
      const element = NKBFields.tapped;
      if (!element || !element.isConnected || element.nkbMultiline !== !!multiline ||
          (element.nkbFilled == null && document.activeElement !== element)) {
        return false;
      }
      NKBFields.tapped = null;
      NKBPool.create(input, multiline);
      if (NKBPool.focused && NKBPool.focused !== input) {
        NKBPool.release(NKBPool.focused);
      }
      NKBPool.release(input);
      element.nkbInput = input;
      NKBPool.elements[input] = element;
      const filled = element.nkbFilled;
      element.nkbFilled = null;
      if (filled != null) {
        // Once the show has written its text: the filled value replaces it, as the player's edit.
        queueMicrotask(() => {
          if (element.nkbInput === input && NKBPool.focused === input) {
            element.value = filled;
            NKBEdits.takeDifference(input, element);
          }
        });
      }
      return true;
    },

    makeField: function (id, multiline) {
      const element = NKBPool.makeElement(multiline);
      element.setAttribute('data-nkb-field', String(id));
      // Over the game's own drawing of the field, and invisible: the game keeps drawing it.
      element.style.cssText = 'position:absolute;box-sizing:border-box;margin:0;padding:0;' +
        'border:0;outline:none;resize:none;overflow:hidden;background:transparent;' +
        'color:transparent;-webkit-text-fill-color:transparent;caret-color:transparent;' +
        'font-size:16px;pointer-events:auto;appearance:none;-webkit-appearance:none';
      NKBEvents.listen(element);
      const tapped = (event) => {
        if (!event.isTrusted || NKBFields.tapped === element ||
            (element.nkbInput && NKBPool.focused === element.nkbInput)) {
          // Not the player's, or a tap inside the field being edited (the browser places the
          // caret).
          return;
        }
        NKBFields.tap(element);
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
      delete NKBFields.declared[element.nkbField.id];
      if (NKBFields.tapped === element) {
        NKBFields.tapped = null;
      }
      if (input) {
        NKBPool.release(input);
        const own = NKBPool.hidden[input];
        if (active && own && NKBPool.focused === input) {
          NKBPool.write(own, element.nkbText, element.nkbStart, element.nkbEnd);
          NKBPool.move(() => own.focus({preventScroll: true}));
        }
      }
      NKBPool.move(() => element.remove());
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
      window.addEventListener('resize', NKBFields.layout);
      if (typeof ResizeObserver === 'function') {
        const canvas = NKBFields.canvas();
        if (canvas) {
          new ResizeObserver(NKBFields.layout).observe(canvas);
        }
      }
      return layer;
    },

    // The fields where the canvas shows them: its backing store's pixels scaled to its CSS box.
    layout: function () {
      const layer = NKBFields.layer;
      const canvas = NKBFields.canvas();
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
      for (const element of Object.values(NKBFields.declared)) {
        const {x, y, width, height} = element.nkbField;
        element.style.left = x * scaleX + 'px';
        element.style.top = y * scaleY + 'px';
        element.style.width = width * scaleX + 'px';
        element.style.height = height * scaleY + 'px';
      }
    },

    // One field of a declaration: the element of its id (a new one when its kind changed), in
    // the engine's order, with its place, label and traits.
    declare: function (id, x, y, width, height, label, multiline, traits) {
      let element = NKBFields.declared[id];
      if (element && element.nkbMultiline !== !!multiline) {
        NKBFields.removeField(element);
        element = null;
      }
      if (!element) {
        element = NKBFields.makeField(id, multiline);
        NKBFields.declared[id] = element;
      }
      // The layer keeps the engine's order, which is the order a screen reader reads them in.
      // Moving an element takes its focus away: the one being edited stays where it is.
      const layer = NKBFields.layer;
      const place = layer.children[Object.keys(NKBFields.declaring).length] ?? null;
      if (place !== element && document.activeElement !== element) {
        layer.insertBefore(element, place);
      }
      element.nkbField = {id, x, y, width, height};
      element.setAttribute('aria-label', label);
      if (!element.nkbInput) {
        // An input that stands on the field keeps the traits its show gave it.
        NKBPool.applyTraits(element, ...traits);
      }
      NKBFields.declaring[id] = true;
    },
  },

  nkb_dom_field_holds_keyboard__deps: ['$NKBFields'],
  nkb_dom_field_holds_keyboard: function () {
    const tapped = NKBFields.tapped;
    return tapped && document.activeElement === tapped ? 1 : 0;
  },

  // The text a declared field holds after a fill; the caret goes to its end where it changed.
  nkb_dom_field_value__deps: ['$NKBFields', '$NKBPool', '$NKBText'],
  nkb_dom_field_value: function (id, pointer, length) {
    const element = NKBFields.declared[id];
    if (!element) {
      return;
    }
    const text = NKBText.text(pointer, length);
    if (element.value === text) {
      element.nkbText = text;
    } else {
      NKBPool.write(element, text, text.length, text.length);
    }
  },

  nkb_dom_adopt__deps: ['$NKBFields'],
  nkb_dom_adopt: function (input, multiline) {
    return NKBFields.adopt(input, multiline) ? 1 : 0;
  },

  // A declaration: begin, one call per field, end. Fields that keep their id keep their element
  // (and its focus); the others go.
  nkb_dom_declare_begin__deps: ['$NKBFields'],
  nkb_dom_declare_begin: function () {
    NKBFields.layer = NKBFields.layer || NKBFields.makeLayer();
    NKBFields.declaring = {};
  },

  nkb_dom_declare_field__deps: ['$NKBFields', '$NKBText'],
  nkb_dom_declare_field: function (id, x, y, width, height, label, labelLength, multiline,
                                   inputMode, autocapitalize, autocorrect, enterKeyHint, secure,
                                   autocomplete) {
    NKBFields.declare(id, x, y, width, height, NKBText.text(label, labelLength), multiline,
                      [UTF8ToString(inputMode), UTF8ToString(autocapitalize), autocorrect,
                       UTF8ToString(enterKeyHint), secure, UTF8ToString(autocomplete)]);
  },

  nkb_dom_declare_end__deps: ['$NKBFields'],
  nkb_dom_declare_end: function () {
    // Plain objects: the library's objects are written out as literals, where a Map would not
    // survive.
    Object.keys(NKBFields.declared).filter((id) => !NKBFields.declaring[id])
      .map((id) => NKBFields.declared[id]).forEach(NKBFields.removeField);
    NKBFields.declaring = null;
    NKBFields.layout();
  },
});
