#pragma once

#include "platform/MainQueue.h"

namespace platform {

class Application;

// What a program built on the platform does with its application: applicationMain asks it for
// the clock, tells it when the application has launched and when it is about to end, and takes
// the process's exit status from it.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    // The clock of the application to make, chosen from the process's arguments: the real clock
    // unless the delegate plays a script on the virtual clock.
    virtual MainQueue::ClockKind clockKind(int argc, char** argv) const {
        static_cast<void>(argc);
        static_cast<void>(argv);
        return MainQueue::ClockKind::Real;
    }

    // The application is installed and its main queue is about to run. Main thread. argc and
    // argv are the process's own, untouched. Stopping the main queue here ends the application
    // as soon as this returns.
    virtual void applicationDidFinishLaunching(Application& application, int argc, char** argv) = 0;

    // The main queue has stopped; the application still lives (its queued tasks have not run).
    virtual void applicationWillTerminate(Application& application) {
        static_cast<void>(application);
    }

    // The process's exit status, asked once the application has ended.
    virtual int exitStatus() const { return 0; }
};

}  // namespace platform
