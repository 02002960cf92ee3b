#pragma once

#include "platform/Application.h"

namespace platform {

// Installs a fresh application as the shared one for the scope's lifetime and puts the previous
// one back when it ends. Tests make one per test; a host makes one for the process. Scopes end
// in the reverse order of their making.
class ApplicationScope {
  public:
    explicit ApplicationScope(MainQueue::ClockKind clock = MainQueue::ClockKind::Virtual);
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;
    ~ApplicationScope();

    Application& application() { return *application_; }

  private:
    std::unique_ptr<Application> application_;
    Application* previous_ = nullptr;
};

}  // namespace platform
