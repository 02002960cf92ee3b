#include "demo/engine/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

LineReader::LineReader(int fd, Deliver deliver) : fd_(fd), deliver_(std::move(deliver)) {
    if (::pipe(wake_) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    try {
        thread_ = std::thread([this] { read(); });
    } catch (...) {
        ::close(wake_[0]);
        ::close(wake_[1]);
        throw;
    }
}

LineReader::~LineReader() {
    const char wake = 0;
    while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LineReader::read() {
    std::string buffer;
    for (;;) {
        pollfd descriptors[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (descriptors[1].revents != 0) {
            // Stopped: the owner no longer wants lines, not even the end of input.
            return;
        }
        char chunk[4096];
        const ssize_t count = ::read(fd_, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        buffer.append(chunk, static_cast<size_t>(count));
        for (size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
            deliver_(buffer.substr(0, end));
            buffer.erase(0, end + 1);
        }
    }
    if (!buffer.empty()) {
        deliver_(std::move(buffer));
    }
    deliver_(std::nullopt);
}
