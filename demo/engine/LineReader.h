#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "demo/engine/WakePipe.h"

// Reads lines from a file descriptor on a thread of its own and hands each one over as it
// arrives, so that the main thread never blocks on input.
class LineReader {
  public:
    // Called on the reader's thread with each line (its line feed removed), then once with none
    // at the end of input or on a read error. A last line without a line feed is handed over too.
    using Deliver = std::function<void(std::optional<std::string> line)>;

    // Starts reading `fd` at once. The descriptor stays the caller's. Throws std::system_error
    // when the thread or its wake-up pipe cannot be made.
    LineReader(int fd, Deliver deliver);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    // Stops reading, also while the thread waits for input, and waits for the thread: no
    // delivery happens after it.
    ~LineReader();

  private:
    void read();

    int fd_;
    Deliver deliver_;
    // The destructor signals it to end a wait for input.
    WakePipe wake_;
    // Last: it starts reading once the rest is made.
    std::thread thread_;
};
