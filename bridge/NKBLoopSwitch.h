#pragma once

// The on-off switch of a self-rearming main-thread task (the update loop, the hardware-keyboard
// poll). The engine enables and disables it; the task asks it after each run whether to run
// again. A disabled loop does not stop at once: it is stopping, and its task ends once a run
// finds it idle. So at most one task is ever scheduled per loop. Main thread only.
class NKBLoopSwitch {
  public:
    // Stopped → running: true, and the caller schedules the task. Stopping → running: false, the
    // scheduled task simply goes on. Running: false, nothing changes.
    bool enable() {
        if (enabled_) {
            return false;
        }
        enabled_ = true;
        if (cancelWhenDone_) {
            cancelWhenDone_ = false;
            return false;
        }
        return true;
    }

    // Running → stopping; otherwise nothing changes.
    void disable() {
        if (enabled_) {
            enabled_ = false;
            cancelWhenDone_ = true;
        }
    }

    // Asked by the task after its run: false when the loop was stopping and the run found it
    // idle, which stops it; true when the task must schedule itself again.
    bool runAgain(bool idle) {
        if (cancelWhenDone_ && idle) {
            cancelWhenDone_ = false;
            return false;
        }
        return true;
    }

    bool enabled() const { return enabled_; }
    bool cancelWhenDone() const { return cancelWhenDone_; }

  private:
    bool enabled_ = false;
    bool cancelWhenDone_ = false;
};
