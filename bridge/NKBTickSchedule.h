#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/MainQueue.h"

// When the runs of a periodic main-thread task (the update loop's tick) fall due, and whether the
// platform wakes up for the next one. Each run falls due one period after the last one ran. A
// run that the last one expects to find nothing to do is posted lazily (MainQueue::postLazily): a
// page in a browser sleeps instead of running it ten times a second, until hurry() says that
// something happened the run must see. Runs the page slept through would have found nothing to do:
// the first run after them falls where it would have, a whole number of periods after the last one.
// The simulated phone runs lazy tasks as any other, so there every run happens as before. Main
// thread, except hurry().
class NKBTickSchedule {
  public:
    using Task = void (*)();

    NKBTickSchedule(platform::MainQueue& queue, int64_t periodNanoseconds, Task task);
    NKBTickSchedule(const NKBTickSchedule&) = delete;
    NKBTickSchedule& operator=(const NKBTickSchedule&) = delete;

    // The first run, at once.
    void start();

    // Called by a run: posts the next one, lazily when `idle`.
    void next(bool idle);

    // The next run must happen: a lazily posted one wakes the platform in its turn. On the main
    // thread outside the queue's tasks (a browser's event handler), a lazy run whose time has
    // passed unrun is replaced by one at the grid's next time. Called before the caller posts
    // tasks of its own, so that the run comes first among those due at the same time, as it
    // would have had it never slept. Any thread.
    void hurry();

    // Continues the schedule of the same task that another controller kept.
    void takeOver(NKBTickSchedule& other);

  private:
    // Posts the run due at due_ (now or later), lazily or not.
    void post(bool lazily);

    platform::MainQueue& queue_;
    const int64_t period_;
    const Task task_;
    int64_t due_ = 0;
    // The queue's ticket + 1 of the next run while it waits lazily, else 0.
    std::atomic<uint64_t> lazyTicket_ = 0;
    // Set to true once the lazily posted run has been replaced: it then does nothing.
    std::shared_ptr<bool> lazyReplaced_;
};
