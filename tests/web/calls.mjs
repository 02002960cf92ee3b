// The calls a protocol client (DevTools, WebDriver BiDi) has sent and waits to hear answered,
// each bounded by a timeout that fails it with a message naming the call.
export class PendingCalls {
  constructor(timeoutMs) {
    this.timeoutMs = timeoutMs;
    this.nextId = 1;
    this.calls = new Map();
  }

  // A new call: `send` sends it under the id it is given; answers the promise of its result.
  call(method, send) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.calls.delete(id);
        reject(new Error(`no answer to ${method} within ${this.timeoutMs} ms`));
      }, this.timeoutMs);
      this.calls.set(id, {resolve, reject, method, timer});
      send(id);
    });
  }

  // The answer to the call of that id: `failure` is the error's text when it failed (the call's
  // method goes before it), else null and the call gets `result`. An unknown id is let be.
  answer(id, failure, result) {
    const call = this.calls.get(id);
    if (!call) {
      return;
    }
    this.calls.delete(id);
    clearTimeout(call.timer);
    if (failure !== null) {
      call.reject(new Error(`${call.method}: ${failure}`));
    } else {
      call.resolve(result);
    }
  }

  // Every call still waiting fails: `why` tells, from its method, why.
  failAll(why) {
    for (const call of this.calls.values()) {
      clearTimeout(call.timer);
      call.reject(new Error(why(call.method)));
    }
    this.calls.clear();
  }
}
