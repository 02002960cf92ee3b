#pragma once

#include <optional>

// A pipe that wakes a thread waiting in poll() for input: the thread polls fd() beside its
// input, any other thread signals with a byte that tells why.
class WakePipe {
  public:
    // Throws std::system_error when the pipe cannot be made.
    WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    ~WakePipe();

    // The end to poll: readable once a byte has been signalled.
    int fd() const { return ends_[0]; }
    // Any thread.
    void signal(char reason = 0);
    // The next byte signalled, or none on a read error.
    std::optional<char> take();

  private:
    int ends_[2] = {-1, -1};
};
