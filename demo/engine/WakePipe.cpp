/*
 * Wraps a pipe: signal writes one byte to the write end and take reads one back, so each signal is
 * taken once.
 */
#include "demo/engine/WakePipe.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

WakePipe::WakePipe() {
    if (::pipe(ends_) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
}

WakePipe::~WakePipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
}

void WakePipe::signal(char reason) {
    // Retries only when interrupted; any other write error is ignored.
    while (::write(ends_[1], &reason, 1) < 0 && errno == EINTR) {
    }
}

std::optional<char> WakePipe::take() {
    char reason = 0;
    for (;;) {
        const ssize_t count = ::read(ends_[0], &reason, 1);
        if (count == 1) {
            return reason;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return std::nullopt;
    }
}
