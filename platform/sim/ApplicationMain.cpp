/*
 * Runs the app's lifecycle inside an application scope: the launch callback, the main queue until
 * it stops, then the termination callback. The exit status is read after the scope is gone.
 */
#include "platform/ApplicationMain.h"

#include "platform/ApplicationScope.h"

namespace platform {

int applicationMain(int argc, char** argv, ApplicationDelegate& delegate) {
    {
        ApplicationScope scope(delegate.clockKind(argc, argv));
        Application& application = scope.application();
        delegate.applicationDidFinishLaunching(application, argc, argv);
        application.mainQueue().run();
        delegate.applicationWillTerminate(application);
    }
    return delegate.exitStatus();
}

}  // namespace platform
