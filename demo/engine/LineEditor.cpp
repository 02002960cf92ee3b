#include "demo/engine/LineEditor.h"

#include <editline/readline.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <system_error>

LineEditor* LineEditor::active_ = nullptr;

namespace {

constexpr int historyLength = 1000;

}  // namespace

LineEditor::LineEditor(int fd, std::string prompt, Deliver deliver)
    : fd_(fd), prompt_(std::move(prompt)), deliver_(std::move(deliver)) {
    if (active_ != nullptr) {
        throw std::logic_error("a line editor is active already");
    }
    // The editing library reads through a stream of its own, which it may close.
    const int copy = ::dup(fd_);
    input_ = copy >= 0 ? ::fdopen(copy, "r") : nullptr;
    if (input_ == nullptr) {
        const int error = errno;
        if (copy >= 0) {
            ::close(copy);
        }
        throw std::system_error(error, std::generic_category(), "fdopen");
    }
    if (::pipe(wake_) != 0) {
        const int error = errno;
        std::fclose(input_);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    active_ = this;
    {
        const std::lock_guard lock(mutex_);
        rl_instream = input_;
        rl_outstream = stdout;
        rl_initialize();
        stifle_history(historyLength);
        // Tab inserts itself: there is nothing to complete.
        rl_bind_key('\t', rl_insert);
        rl_callback_handler_install(prompt_.c_str(), &LineEditor::onLine);
        editing_ = true;
    }
    try {
        thread_ = std::thread([this] { read(); });
    } catch (...) {
        rl_callback_handler_remove();
        active_ = nullptr;
        ::close(wake_[0]);
        ::close(wake_[1]);
        std::fclose(input_);
        throw;
    }
}

LineEditor::~LineEditor() {
    const char wake = 0;
    while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    {
        const std::lock_guard lock(mutex_);
        if (editing_) {
            // The prompt of a line that will never be entered goes.
            hideEditedLine();
            rl_callback_handler_remove();
            editing_ = false;
        }
    }
    active_ = nullptr;
    ::close(wake_[0]);
    ::close(wake_[1]);
    std::fclose(input_);
}

void LineEditor::write(std::ostream& stream, std::string_view text) {
    const std::lock_guard lock(mutex_);
    if (editing_) {
        hideEditedLine();
    }
    stream << text << std::flush;
    if (editing_) {
        rl_forced_update_display();
    }
}

void LineEditor::hideEditedLine() {
    // Back to the row on which the prompt starts, then clear from there to the end of the screen.
    int rows = 0;
    int columns = 0;
    rl_get_screen_size(&rows, &columns);
    const int width = static_cast<int>(prompt_.size()) + rl_point;
    const int rowsUp = columns > 0 ? width / columns : 0;
    if (rowsUp > 0) {
        std::fprintf(stdout, "\033[%dA", rowsUp);
    }
    std::fputs("\r\033[J", stdout);
    std::fflush(stdout);
}

void LineEditor::read() {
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
        if ((descriptors[0].revents & POLLIN) == 0) {
            // The terminal went away.
            break;
        }
        const std::lock_guard lock(mutex_);
        rl_callback_read_char();
        if (ended_) {
            break;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        if (editing_) {
            rl_callback_handler_remove();
            editing_ = false;
        }
    }
    deliver_(std::nullopt);
}

void LineEditor::onLine(char* line) {
    LineEditor* const editor = active_;
    if (line == nullptr) {
        editor->ended_ = true;
        return;
    }
    const std::string entered(line);
    std::free(line);
    if (entered.find_first_not_of(" \t") != std::string::npos) {
        add_history(entered.c_str());
    }
    editor->deliver_(entered);
}
