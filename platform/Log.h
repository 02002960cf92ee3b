#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The platform log: each message becomes one line on standard error. The lines are also kept,
// so that tests can read them, and handed to an optional listener (the scenario runner writes
// them into its transcript).
class Log {
  public:
    using Listener = std::function<void(const std::string& message)>;

    // Writes one message. Thread-safe.
    void write(const std::string& message);

    // Every message written so far, oldest first.
    std::vector<std::string> lines() const;

    void clear();

    // Called after each message is written, on the writing thread. An empty listener removes it.
    void setListener(Listener listener);

    // When false, nothing is written to standard error; lines are still kept.
    void setEchoToStandardError(bool echo);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Listener listener_;
    bool echo_ = true;
};

}  // namespace platform
