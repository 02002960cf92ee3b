#include "bridge/NKBTickSchedule.h"

#include <algorithm>
#include <utility>

namespace {

// The first of time + k × period (k > 0) after `now`; `now` may lie a little before `time`.
int64_t gridTimeAfter(int64_t time, int64_t period, int64_t now) {
    return time + ((now - time) / period + 1) * period;
}

}  // namespace

NKBTickSchedule::NKBTickSchedule(platform::MainQueue& queue, int64_t periodNanoseconds, Task task)
    : queue_(queue), period_(periodNanoseconds > 0 ? periodNanoseconds : 1), task_(task) {}

void NKBTickSchedule::start() {
    due_ = queue_.now();
    post(false);
}

void NKBTickSchedule::next(bool idle) {
    // A period after this run, as a timer armed anew would; after a run that came late by half a
    // period or more (a lazy one, run when the page woke for something else), where the runs
    // skipped meanwhile would have gone on.
    const int64_t now = queue_.now();
    due_ = now - due_ >= period_ / 2 ? gridTimeAfter(due_, period_, now) : now + period_;
    post(idle);
}

void NKBTickSchedule::hurry() {
    const uint64_t ticket = lazyTicket_.exchange(0);
    if (ticket == 0) {
        return;
    }
    if (queue_.isMainThread() && !queue_.insideTask() && queue_.isDue(due_)) {
        // The page slept through the run's time; had it run, it would have run before this
        // call, and found nothing to do. So would a run due within the clock's slack of now:
        // its timer would have fired already. Never later than a period from now, so that it
        // still comes before a task the caller posts for then.
        *lazyReplaced_ = true;
        const int64_t now = queue_.now();
        due_ = gridTimeAfter(due_, period_, now);
        while (queue_.isDue(due_)) {
            due_ += period_;
        }
        due_ = std::min(due_, now + period_);
        post(false);
        return;
    }
    queue_.hurry(ticket - 1);
}

void NKBTickSchedule::takeOver(NKBTickSchedule& other) {
    due_ = other.due_;
    lazyTicket_ = other.lazyTicket_.exchange(0);
    lazyReplaced_ = std::move(other.lazyReplaced_);
}

void NKBTickSchedule::post(bool lazily) {
    const int64_t delay = due_ - queue_.now();
    if (!lazily) {
        queue_.post(task_, delay);
        return;
    }
    lazyReplaced_ = std::make_shared<bool>(false);
    lazyTicket_ = queue_.postLazily(
                      [task = task_, replaced = lazyReplaced_] {
                          if (!*replaced) {
                              task();
                          }
                      },
                      delay) +
                  1;
}
