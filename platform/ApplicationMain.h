#pragma once

#include "platform/ApplicationDelegate.h"

namespace platform {

// Runs the process's application on the calling thread, which becomes its main thread: makes a
// fresh application on the delegate's clock and installs it as the shared one, calls the
// delegate's applicationDidFinishLaunching with the arguments untouched, runs the main queue
// until it is stopped (MainQueue::stop, from any thread), calls applicationWillTerminate, puts
// the previously shared application back, and returns the delegate's exit status. Tasks still
// queued when the queue stops never run.
int applicationMain(int argc, char** argv, ApplicationDelegate& delegate);

}  // namespace platform
