// The main queue's parts that every platform shares; the platforms add how the queue is served.
#include "platform/MainQueue.h"

#include <cmath>

#include "platform/MainQueueTime.h"

namespace platform {

void MainQueue::post(Task task, int64_t delayNanoseconds) {
    enqueue(std::move(task), delayNanoseconds, false);
}

uint64_t MainQueue::postLazily(Task task, int64_t delayNanoseconds) {
    return enqueue(std::move(task), delayNanoseconds, true);
}

bool MainQueue::insideTask() const {
    return isMainThread() && insideTask_.load();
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

bool MainQueue::isMainThread() const {
    return mainThread_.load() == std::this_thread::get_id();
}

size_t MainQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::runFront(std::unique_lock<std::mutex>& lock) {
    auto node = tasks_.extract(tasks_.begin());
    lazy_.erase(node.key().second);
    if (clock_ == ClockKind::Virtual) {
        virtualNow_ = std::max(virtualNow_, node.key().first);
    }
    lock.unlock();
    // A task may run the queue itself (a test's task that runs it on): the outer task goes on
    // once the inner run is over.
    const bool outer = insideTask_.exchange(true);
    node.mapped()();
    // The task is destroyed before the lock is taken again: its captures may post.
    node = {};
    insideTask_.store(outer);
    lock.lock();
}

}  // namespace platform
