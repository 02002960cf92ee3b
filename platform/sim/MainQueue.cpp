#include "platform/MainQueue.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr int64_t endOfTime = std::numeric_limits<int64_t>::max();

int64_t saturatingAdd(int64_t time, int64_t delay) {
    return time > endOfTime - delay ? endOfTime : time + delay;
}

int64_t monotonicNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::steady_clock::time_point monotonicTimePoint(int64_t time) {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::nanoseconds(time)));
}

}  // namespace

MainQueue::MainQueue(ClockKind clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

MainQueue::~MainQueue() = default;

void MainQueue::post(Task task, int64_t delayNanoseconds) {
    if (!task) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        const int64_t due = saturatingAdd(clockNow(), std::max<int64_t>(delayNanoseconds, 0));
        tasks_.emplace(Key{due, nextSequence_++}, std::move(task));
    }
    wake_.notify_all();
}

int64_t MainQueue::clockNow() const {
    return clock_ == ClockKind::Virtual ? virtualNow_ : monotonicNow();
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
    serve(endOfTime, true);
}

void MainQueue::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

bool MainQueue::isMainThread() const {
    return mainThread_.load() == std::this_thread::get_id();
}

size_t MainQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::serve(int64_t limit, bool untilStopped) {
    mainThread_.store(std::this_thread::get_id());
    std::unique_lock lock(mutex_);
    for (;;) {
        if (untilStopped && stopRequested_) {
            stopRequested_ = false;
            return;
        }
        const int64_t current = clockNow();
        const bool anyTask = !tasks_.empty();
        const int64_t nextDue = anyTask ? tasks_.begin()->first.first : endOfTime;
        if (clock_ == ClockKind::Virtual) {
            // Virtual time has no waiting: the clock jumps to the next task.
            if (anyTask && nextDue <= limit) {
                runFront(lock);
            } else if (!untilStopped) {
                virtualNow_ = std::max(virtualNow_, limit);
                return;
            } else {
                wake_.wait(lock);
            }
            continue;
        }
        if (anyTask && nextDue <= std::min(current, limit)) {
            runFront(lock);
        } else if (!untilStopped && current >= limit) {
            return;
        } else if (!anyTask && limit == endOfTime) {
            wake_.wait(lock);
        } else {
            wake_.wait_until(lock, monotonicTimePoint(std::min(nextDue, limit)));
        }
    }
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
