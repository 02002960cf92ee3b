// The phone's on-screen keyboard, played through Chromium's virtual-keyboard geometry override
// on the page's virtual clock: it comes up 0.25 s after a hidden input takes the focus and goes
// 0.25 s after the focus leaves, 291 points high on the 390 × 844 screen, as the simulated phone's
// keyboard does; focus passing straight between inputs keeps it up. Without the override (an
// older Chromium) the page plays the same keyboard as a shrinking visual viewport
// (page/keyboard.js), and this only runs the clock.
export const keyboardDelayMs = 250;
const shownRect = {x: 0, y: 844 - 291, width: 390, height: 291};
const hiddenRect = {x: 0, y: 0, width: 0, height: 0};
// The longest virtual step taken at once.
const stepMs = 100;

export class KeyboardPlayer {
  constructor(page, {geometry = true} = {}) {
    this.page = page;
    this.geometry = geometry;
    this.state = 'hidden';
    this.action = null;  // {time, rect, state}
    this.now = 0;        // the page's virtual time in ms from the session's start
    this.focusLines = false;
  }

  async attach() {
    if (!this.geometry) return;
    await this.page.send('Runtime.addBinding', {name: 'nkbKeyboardPlayer'});
    this.stop = this.page.on('Runtime.bindingCalled', ({name, payload}) => {
      if (name === 'nkbKeyboardPlayer') this.focusChanged(JSON.parse(payload));
    });
  }

  detach() {
    this.stop?.();
  }

  focusChanged({kind, time}) {
    const at = Math.round(time);
    if (kind === 'focusin') {
      if (this.state === 'hidden') {
        this.state = 'appearing';
        this.action = {time: at + keyboardDelayMs, rect: shownRect, state: 'shown'};
      } else if (this.state === 'hiding') {
        this.state = 'shown';
        this.action = null;
      }
    } else if (this.state === 'shown') {
      this.state = 'hiding';
      this.action = {time: at + keyboardDelayMs, rect: hiddenRect, state: 'hidden'};
    } else if (this.state === 'appearing') {
      this.state = 'hidden';
      this.action = null;
    }
  }

  // The keyboard's own hide button: it goes at once, the input keeping the focus.
  async hideButton() {
    if (!this.geometry) {
      await this.page.evaluate('nkbPageKeyboard.hideButton()');
      return;
    }
    this.state = 'hidden';
    this.action = null;
    await this.page.send('Emulation.setVirtualKeyboardGeometryOverride', {keyboardRect: hiddenRect});
  }

  // Runs the page's virtual clock for the milliseconds, moving the keyboard on its way.
  async advance(milliseconds) {
    const target = this.now + milliseconds;
    for (;;) {
      if (this.geometry) {
        // The page's focus events of the last step reach the player before the next: they come
        // on the same connection as this answer, ahead of it.
        await this.page.evaluate('0');
      }
      if (this.action && this.action.time <= this.now) {
        const {rect, state} = this.action;
        this.action = null;
        this.state = state;
        await this.page.send('Emulation.setVirtualKeyboardGeometryOverride', {keyboardRect: rect});
      }
      if (this.now >= target) return;
      // Steps end on the grid of stepMs from the session's start, where the bridge's timers fall.
      let next = Math.min(target, (Math.floor(this.now / stepMs) + 1) * stepMs);
      if (this.action && this.action.time > this.now) next = Math.min(next, this.action.time);
      const expired = this.page.waitFor('Emulation.virtualTimeBudgetExpired', () => true,
                                        `the virtual clock to reach ${next} ms`);
      await this.page.send('Emulation.setVirtualTimePolicy',
                           {policy: 'advance', budget: next - this.now});
      await expired;
      this.now = next;
    }
  }
}
