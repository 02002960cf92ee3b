// What the sessions on the page's own clock and keyboard share (Firefox's and WebKit's): the
// page opened with page/clock.js and page/keyboard.js at work, the driver's clock, the keyboard's
// hide button, and a tap as WebDriver's pointer actions, which both drivers speak.
// The test page's query, with the engine's API (see page/harness.js).
export const pageQuery = (api) => `?api=${api}&clock=driver&keyboard=viewport`;
const settleMs = 50;

export class PageClockSession {
  // The page loaded: its clock stops, runs a little (the first steps may still take up work
  // left from loading), and the session's transcript starts at 0.
  async start() {
    await this.evaluate('harness.ready');
    await this.evaluate('nkbClock.stop()');
    await this.advance(settleMs);
    await this.evaluate('harness.start()');
    return this;
  }

  hideButton() {
    return this.evaluate('nkbPageKeyboard.hideButton()');
  }

  advance(milliseconds) {
    return this.evaluate(`nkbClock.advance(${milliseconds})`);
  }
}

// A finger's tap at the point (CSS pixels of the viewport) as a mouse's press and release.
export function tapActions({x, y}) {
  return [{
    type: 'pointer', id: 'finger', parameters: {pointerType: 'mouse'},
    actions: [{type: 'pointerMove', x, y, origin: 'viewport'}, {type: 'pointerDown', button: 0},
              {type: 'pointerUp', button: 0}],
  }];
}
