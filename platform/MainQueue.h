#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform {

// The main queue: runs tasks one at a time, in the order they fall due, on the thread that runs
// the queue (the main thread). Time is read from a clock in integer nanoseconds, either the
// process's monotonic clock or a virtual clock that moves only while the queue is run with
// runFor/runUntil, so that tests never sleep.
class MainQueue {
  public:
    using Task = std::function<void()>;
    enum class ClockKind { Virtual, Real };

    // A queue on the given clock. The virtual clock starts at 0.
    explicit MainQueue(ClockKind clock = ClockKind::Virtual);
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;
    // Tasks still queued are destroyed without running.
    ~MainQueue();

    // Queues the task, due at now() + delay. Any thread. Never runs the task inside the call,
    // also on the main thread with a delay of 0. A delay below 0 counts as 0; a due time beyond
    // the clock's range is held at its end. Tasks due at the same time run first in, first out.
    // An empty task is dropped.
    void post(Task task, int64_t delayNanoseconds = 0);

    // Queues a task as post() does, in the same order, but without waking the platform for it:
    // where waking costs something (a page in a browser, whose timer would fire for it) the task
    // waits until the queue runs for another task or the caller hurries it, then runs in its
    // turn; the simulated phone runs it as any other. Any thread. Returns the task's ticket for
    // hurry().
    uint64_t postLazily(Task task, int64_t delayNanoseconds);

    // The lazily posted task of that ticket wakes the platform in its turn from now on, as a
    // posted one. Nothing when it has run already. Any thread.
    void hurry(uint64_t ticket);

    // True when a task due at `time` counts as due now: at or before now, and on the web within
    // the millisecond that browser timers round to. Any thread.
    bool isDue(int64_t time) const;

    // True while the calling thread runs one of the queue's tasks (not between two runs, when a
    // caller outside the queue, such as a browser's event handler, has the thread).
    bool insideTask() const;

    // The clock in nanoseconds. Any thread. On the virtual clock: the time of the task that runs,
    // or the time a run ended at.
    int64_t now() const;

    // now() in seconds.
    double uptime() const;

    // runUntil(now() + seconds), the seconds rounded to whole nanoseconds (negative: 0).
    void runFor(double seconds);

    // Runs every task due up to `time`, in time order, including tasks posted by those tasks
    // (and by other threads meanwhile) that fall due by then. On the virtual clock the clock
    // steps to each task's due time before the task runs and ends at `time` (it never goes
    // back). On the real clock the call waits for the tasks and returns once `time` has come.
    // The calling thread becomes the main thread. A task that throws ends the run; the exception
    // reaches the caller and the queue stays usable.
    void runUntil(int64_t time);

    // Runs tasks as they fall due until stop() is called (also by a task, or before run()), then
    // returns; a stop is used up by the run it ends. On the web the browser's event loop runs
    // the queue instead: run() lets it serve and returns at once, stop() ends the serving. On the
    // virtual clock the clock jumps to each next task at once and the call waits only while the
    // queue is empty. The calling thread becomes the main thread.
    void run();

    // Ends the current or next run(). Any thread.
    void stop();

    // True on the thread that runs (or last ran) the queue; before any run, on the thread that
    // created it. Any thread.
    bool isMainThread() const;

    // Number of queued tasks, cancelled-by-their-owner ones included. Any thread.
    size_t pendingCount() const;

    ClockKind clockKind() const { return clock_; }

  private:
    // Tasks are keyed by due time, then by the order they were posted (the ticket).
    using Key = std::pair<int64_t, uint64_t>;

    // Queues the task (lazily: without waking the platform for it) and answers its ticket.
    uint64_t enqueue(Task task, int64_t delayNanoseconds, bool lazily);

    int64_t clockNow() const;  // mutex_ held
    void serve(int64_t limit, bool untilStopped);
    void runFront(std::unique_lock<std::mutex>& lock);
    // The web platform's wake-up: arms the browser's timer for the earliest task (mutex_ held).
    void arm(std::unique_lock<std::mutex>& lock);
    // The earliest task that is not lazy, or the end (mutex_ held; the web platform's).
    std::map<Key, Task>::const_iterator earliestWaking() const;

    const ClockKind clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Task> tasks_;
    // The tickets of the lazily posted tasks still queued and not hurried (the web platform's).
    std::set<uint64_t> lazy_;
    // Whether the main thread is running one of the queue's tasks.
    std::atomic<bool> insideTask_ = false;
    uint64_t nextSequence_ = 0;
    int64_t virtualNow_ = 0;
    bool stopRequested_ = false;
    std::atomic<std::thread::id> mainThread_;
};

}  // namespace platform
