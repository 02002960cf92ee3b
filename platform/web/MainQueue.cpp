// The main queue of the web platform: the browser's event loop runs it. One browser timer is
// armed for the earliest task and armed again after every run, so that a page that stops
// running its timers for a while (a background tab, a paused virtual clock) catches up in due
// order instead of losing tasks. The real clock is performance.now().
#include "platform/MainQueue.h"

#include <emscripten.h>

#include <cmath>
#include <limits>

namespace {

constexpr int64_t endOfTime = std::numeric_limits<int64_t>::max();

// Browser timers count whole milliseconds: a task due within one of now is due now, so that a
// timer that fires a fraction early does not wait a whole round for the task it was armed for.
constexpr int64_t timerSlack = 1'000'000;

int64_t saturatingAdd(int64_t time, int64_t delay) {
    return time > endOfTime - delay ? endOfTime : time + delay;
}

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

void MainQueue::post(Task task, int64_t delayNanoseconds) {
    if (!task) {
        return;
    }
    std::unique_lock lock(mutex_);
    const int64_t due = saturatingAdd(clockNow(), std::max<int64_t>(delayNanoseconds, 0));
    const Key key{due, nextSequence_++};
    tasks_.emplace(key, std::move(task));
    // A task that is not the earliest is covered by the timer armed for the earliest.
    if (tasks_.begin()->first == key && clock_ == ClockKind::Real && !stopRequested_) {
        arm(lock);
    }
}

int64_t MainQueue::clockNow() const {
    if (clock_ == ClockKind::Virtual) {
        return virtualNow_;
    }
    return static_cast<int64_t>(std::llround(nkb_queue_now_milliseconds() * 1e6));
}

int64_t MainQueue::now() const {
    const std::lock_guard lock(mutex_);
    return clockNow();
}

double MainQueue::uptime() const {
    return static_cast<double>(now()) / 1e9;
}

void MainQueue::runFor(double seconds) {
    const double nanoseconds = std::round(seconds * 1e9);
    int64_t delay = 0;
    if (nanoseconds >= static_cast<double>(endOfTime)) {
        delay = endOfTime;
    } else if (nanoseconds > 0) {
        delay = static_cast<int64_t>(nanoseconds);
    }
    runUntil(saturatingAdd(now(), delay));
}

void MainQueue::runUntil(int64_t time) {
    serve(time, false);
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

bool MainQueue::isMainThread() const {
    return mainThread_.load() == std::this_thread::get_id();
}

size_t MainQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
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

void MainQueue::arm(std::unique_lock<std::mutex>& /*lock*/) {
    if (tasks_.empty()) {
        nkb_queue_disarm(this);
        return;
    }
    const int64_t wait = tasks_.begin()->first.first - clockNow();
    nkb_queue_arm(this, wait > 0 ? static_cast<double>(wait) / 1e6 : 0.0);
}

void MainQueue::runFront(std::unique_lock<std::mutex>& lock) {
    auto node = tasks_.extract(tasks_.begin());
    if (clock_ == ClockKind::Virtual) {
        virtualNow_ = std::max(virtualNow_, node.key().first);
    }
    lock.unlock();
    node.mapped()();
    // The task is destroyed before the lock is taken again: its captures may post.
    node = {};
    lock.lock();
}

}  // namespace platform
