/*
 * Reads a descriptor on its own thread, splits the bytes into lines at line feeds and hands each
 * line to the callback, then signals the end of input.
 */
#include "demo/engine/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

LineReader::LineReader(int fd, Deliver deliver)
    : fd_(fd), deliver_(std::move(deliver)), thread_([this] { read(); }) {}

LineReader::~LineReader() {
    wake_.signal();
    thread_.join();
}

void LineReader::read() {
    std::string buffer;
    for (;;) {
        pollfd descriptors[2] = {{fd_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // The wake pipe's byte is left unread, since the thread ends here.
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
        // Delivers every complete line in the buffer; a read of "a\nb" delivers "a" and keeps "b"
        // for the next read.
        for (size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
            deliver_(buffer.substr(0, end));
            buffer.erase(0, end + 1);
        }
    }
    // At the end of input or a read error, a last line without a line feed goes out before the
    // empty optional.
    if (!buffer.empty()) {
        deliver_(std::move(buffer));
    }
    deliver_(std::nullopt);
}
