// The main queue of the web platform: the browser's event loop runs it. One browser timer is
// armed for the earliest task that is not lazy and armed again after every run, so that a page
// that stops running its timers for a while (a background tab, a paused virtual clock) catches up
// in due order instead of losing tasks. Lazy tasks due by then run in their turn whenever the
// timer fires; with only lazy tasks queued no timer is armed and the page sleeps. The real clock
// is performance.now().
#include "platform/MainQueue.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/MainQueueTime.h"

namespace {

// Browser timers count whole milliseconds: a task due within one of now is due now, so that a
// timer that fires a fraction early does not wait a whole round for the task it was armed for.
constexpr int64_t timerSlack = 1'000'000;

}  // namespace

// The queue's one timer, kept per queue by the page (library_nkb_platform.js).
extern "C" {
void nkb_queue_arm(void* queue, double delayMilliseconds);
void nkb_queue_disarm(void* queue);
double nkb_queue_now_milliseconds();
}

namespace platform {

// Called by the browser when the queue's timer fires.
extern "C" EMSCRIPTEN_KEEPALIVE void nkbMainQueueFire(MainQueue* queue) {
    queue->runUntil(endOfTime);
}

MainQueue::MainQueue(ClockKind clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

MainQueue::~MainQueue() {
    nkb_queue_disarm(this);
}

uint64_t MainQueue::enqueue(Task task, int64_t delayNanoseconds, bool lazily) {
    std::unique_lock lock(mutex_);
    const uint64_t ticket = nextSequence_++;
    if (!task) {
        return ticket;
    }
    const int64_t due = saturatingAdd(clockNow(), std::max<int64_t>(delayNanoseconds, 0));
    const Key key{due, ticket};
    tasks_.emplace(key, std::move(task));
    if (lazily) {
        lazy_.insert(ticket);
    } else if (earliestWaking()->first == key && clock_ == ClockKind::Real && !stopRequested_) {
        // A task that is not the earliest is covered by the timer armed for the earliest.
        arm(lock);
    }
    return ticket;
}

bool MainQueue::isDue(int64_t time) const {
    const std::lock_guard lock(mutex_);
    return time <= saturatingAdd(clockNow(), timerSlack);
}

void MainQueue::hurry(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    if (lazy_.erase(ticket) > 0 && clock_ == ClockKind::Real && !stopRequested_) {
        arm(lock);
    }
}

int64_t MainQueue::clockNow() const {
    if (clock_ == ClockKind::Virtual) {
        return virtualNow_;
    }
    return static_cast<int64_t>(std::llround(nkb_queue_now_milliseconds() * 1e6));
}

void MainQueue::run() {
    // The browser's event loop runs the queue: serving starts, and the call returns at once.
    const std::lock_guard lock(mutex_);
    stopRequested_ = false;
}

void MainQueue::stop() {
    const std::lock_guard lock(mutex_);
    stopRequested_ = true;
    nkb_queue_disarm(this);
}

void MainQueue::serve(int64_t limit, bool /*untilStopped*/) {
    mainThread_.store(std::this_thread::get_id());
    std::unique_lock lock(mutex_);
    // A real clock never waits here: what is due runs, the rest waits for the timer.
    if (clock_ == ClockKind::Real) {
        limit = std::min(limit, saturatingAdd(clockNow(), timerSlack));
    }
    while (!tasks_.empty() && tasks_.begin()->first.first <= limit) {
        runFront(lock);
    }
    if (clock_ == ClockKind::Virtual) {
        virtualNow_ = std::max(virtualNow_, limit);
    } else if (!stopRequested_) {
        arm(lock);
    }
}

std::map<MainQueue::Key, MainQueue::Task>::const_iterator MainQueue::earliestWaking() const {
    return std::find_if(tasks_.begin(), tasks_.end(),
                        [this](const auto& entry) { return !lazy_.contains(entry.first.second); });
}

void MainQueue::arm(std::unique_lock<std::mutex>& /*lock*/) {
    // The lazy tasks before the earliest that wakes the page run in their turn then.
    const auto earliest = earliestWaking();
    if (earliest == tasks_.end()) {
        nkb_queue_disarm(this);
        return;
    }
    const int64_t wait = earliest->first.first - clockNow();
    nkb_queue_arm(this, wait > 0 ? static_cast<double>(wait) / 1e6 : 0.0);
}

}  // namespace platform
