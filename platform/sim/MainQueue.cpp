/*
 * Runs the simulated main thread's tasks. enqueue files each task under a (due time, ticket) key,
 * so the front is the earliest due and, at equal times, the first posted. serve takes tasks from
 * the front under one mutex. On the virtual clock, due times are compared with a counter that
 * serve moves forward. On the steady clock, serve sleeps on a condition variable until the next
 * due time, the limit, an enqueue or a stop.
 */
#include "platform/MainQueue.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/MainQueueTime.h"

namespace platform {

namespace {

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

// Waking costs the simulated phone nothing: a lazily posted task is queued as any other.
uint64_t MainQueue::enqueue(Task task, int64_t delayNanoseconds, bool /*lazily*/) {
    uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        // A ticket is used up even for a null task, which is never queued.
        ticket = nextSequence_++;
        if (!task) {
            return ticket;
        }
        // A negative delay counts as zero, so nothing is due before the current clock time: at
        // virtual time 500, a delay of -20 gives due 500.
        const int64_t due = saturatingAdd(clockNow(), std::max<int64_t>(delayNanoseconds, 0));
        tasks_.emplace(Key{due, ticket}, std::move(task));
    }
    wake_.notify_all();
    return ticket;
}

void MainQueue::hurry(uint64_t /*ticket*/) {}

bool MainQueue::isDue(int64_t time) const {
    const std::lock_guard lock(mutex_);
    return time <= clockNow();
}

int64_t MainQueue::clockNow() const {
    return clock_ == ClockKind::Virtual ? virtualNow_ : monotonicNow();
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

void MainQueue::serve(int64_t limit, bool untilStopped) {
    // Records the serving thread as the main thread.
    mainThread_.store(std::this_thread::get_id());
    std::unique_lock lock(mutex_);
    for (;;) {
        // The request is consumed here, so a later run serves again instead of returning at once.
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
                // A bounded serve moves virtual time forward to its limit, never back: clock 100,
                // limit 300 and no task due by 300 leave the clock at 300.
                virtualNow_ = std::max(virtualNow_, limit);
                return;
            } else {
                wake_.wait(lock);
            }
            continue;
        }
        // Only a task that is due both now and by the limit runs; a later one is waited for.
        if (anyTask && nextDue <= std::min(current, limit)) {
            runFront(lock);
        } else if (!untilStopped && current >= limit) {
            return;
        } else if (!anyTask && limit == endOfTime) {
            wake_.wait(lock);
        } else {
            // Wakes at the earlier of the next due time and the limit, or sooner on an enqueue or
            // a stop.
            wake_.wait_until(lock, monotonicTimePoint(std::min(nextDue, limit)));
        }
    }
}

}  // namespace platform
