#pragma once

#include <iosfwd>
#include <memory>

#include "demo/engine/EngineOptions.h"
#include "demo/engine/InteractiveSession.h"
#include "platform/ApplicationDelegate.h"

// The demo engine's application: what a game would do with the keyboard bridge, driven by a
// scenario file on the virtual clock or by commands typed at a terminal on the real clock (see
// EngineOptions for the arguments).
class DemoEngine : public platform::ApplicationDelegate {
  public:
    // Commands come from `inputFd` in an interactive session; transcripts, usage and help go to
    // `out`, errors to `errors`.
    DemoEngine(int inputFd, std::ostream& out, std::ostream& errors);

    // The virtual clock for a scenario, the real clock otherwise.
    platform::MainQueue::ClockKind clockKind(int argc, char** argv) const override;

    // Does what the arguments ask. A scenario is played to its end here and the application
    // ends; an interactive session starts here and ends the application when it ends.
    void applicationDidFinishLaunching(platform::Application& application, int argc,
                                       char** argv) override;

    void applicationWillTerminate(platform::Application& application) override;

    // 0 for a completed run, a session or the help; 1 for an unreadable scenario; 2 for a line
    // that does not parse or wrong arguments.
    int exitStatus() const override { return exitStatus_; }

  private:
    int inputFd_;
    std::ostream& out_;
    std::ostream& errors_;
    int exitStatus_ = 0;
    std::unique_ptr<InteractiveSession> session_;
};
