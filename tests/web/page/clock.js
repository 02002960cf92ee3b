// A clock the test driver moves, for browsers without a virtual clock of their own (the page is
// opened with ?clock=driver): performance.now() and the timers run on it. Until the driver stops
// it, it follows the real clock and timers fire on their own; once stopped, time moves only by
// nkbClock.advance(), which fires every timer due on the way in the order they fall due, each
// as a task of its own.
'use strict';

(() => {
  if (new URLSearchParams(location.search).get('clock') !== 'driver') {
    return;
  }
  const realNow = performance.now.bind(performance);
  const realSetTimeout = window.setTimeout.bind(window);
  const realClearTimeout = window.clearTimeout.bind(window);
  // A task of its own without the clamping that nested real timers get.
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  const nextTask = () => new Promise((resolve) => {
    waiting.push(resolve);
    channel.port2.postMessage(0);
  });

  let stopped = false;
  let now = 0;
  let nextId = 1;
  // id -> {due, sequence, callback, args, interval, real}
  const timers = new Map();

  const clockNow = () => (stopped ? now : realNow());

  function fire(id) {
    const timer = timers.get(id);
    if (!timer) {
      return;
    }
    if (timer.interval === null) {
      timers.delete(id);
    } else {
      timer.due += timer.interval;
      timer.sequence = nextId++;
      if (!stopped) {
        timer.real = realSetTimeout(() => fire(id), timer.interval);
      }
    }
    if (typeof timer.callback === 'function') {
      try {
        timer.callback(...timer.args);
      } catch (error) {
        // As a real timer's would: reported, and the clock goes on.
        console.error(error);
      }
    }
  }

  function add(callback, delay, args, repeat) {
    const id = nextId++;
    const wait = Math.max(0, Number(delay) || 0);
    const timer = {due: clockNow() + wait, sequence: id, callback, args,
                   interval: repeat ? Math.max(1, wait) : null, real: null};
    timers.set(id, timer);
    if (!stopped) {
      timer.real = realSetTimeout(() => fire(id), wait);
    }
    return id;
  }

  function remove(id) {
    const timer = timers.get(id);
    if (timer) {
      realClearTimeout(timer.real);
      timers.delete(id);
    }
  }

  window.setTimeout = (callback, delay, ...args) => add(callback, delay, args, false);
  window.setInterval = (callback, delay, ...args) => add(callback, delay, args, true);
  window.clearTimeout = remove;
  window.clearInterval = remove;
  performance.now = clockNow;

  window.nkbClock = {
    // From here on time moves only when the driver moves it; the timers waiting now wait for it.
    stop() {
      if (stopped) {
        return;
      }
      now = realNow();
      stopped = true;
      for (const timer of timers.values()) {
        realClearTimeout(timer.real);
        timer.real = null;
      }
    },

    // Moves the clock on by the milliseconds, firing the timers due on the way.
    async advance(milliseconds) {
      const target = now + milliseconds;
      for (;;) {
        let next = null;
        for (const [id, timer] of timers) {
          if (timer.due <= target &&
              (next === null || timer.due < next[1].due ||
               (timer.due === next[1].due && timer.sequence < next[1].sequence))) {
            next = [id, timer];
          }
        }
        if (next === null) {
          break;
        }
        now = Math.max(now, next[1].due);
        fire(next[0]);
        await nextTask();
      }
      now = target;
      await nextTask();
    },
  };
})();
