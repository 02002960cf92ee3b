#include "demo/engine/LineEditor.h"

#include <histedit.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <ostream>

namespace {

constexpr int historySize = 1000;

// The UTF-8 locale for the reader's thread, made once; none when the system has none.
locale_t utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

// Code points, not bytes, of UTF-8 text: the columns it takes for the text we edit.
int columnsOf(std::string_view text) {
    int columns = 0;
    for (const char byte : text) {
        columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

}  // namespace

LineEditor::LineEditor(int fd, std::string prompt, Deliver deliver)
    : fd_(fd),
      prompt_(std::move(prompt)),
      deliver_(std::move(deliver)),
      thread_([this] { read(); }) {}

LineEditor::~LineEditor() {
    wake_.signal(static_cast<char>(Wake::Stop));
    thread_.join();
}

void LineEditor::eraseLine() {
    // Up to the prompt's first row and clear from there down.
    std::fflush(stdout);
    if (rowsAboveCursor_ > 0) {
        std::fprintf(stdout, "\033[%dA", rowsAboveCursor_);
    }
    std::fputs("\r\033[J", stdout);
    std::fflush(stdout);
}

void LineEditor::write(std::ostream& stream, std::string_view text) {
    const std::lock_guard lock(mutex_);
    const bool lineShown = lineShown_;
    if (lineShown) {
        // The reader draws the line again below the text.
        eraseLine();
        lineShown_ = false;
    }
    stream << text << std::flush;
    if (lineShown) {
        wake_.signal(static_cast<char>(Wake::Redraw));
    }
}

void LineEditor::read() {
    std::unique_lock lock(mutex_);
    readerLock_ = &lock;
    if (const locale_t locale = utf8Locale(); locale != nullptr) {
        uselocale(locale);
    }
    // The library reads through a stream of its own, closed when reading ends.
    const int copy = ::dup(fd_);
    input_ = copy >= 0 ? ::fdopen(copy, "r") : nullptr;
    editor_ = input_ != nullptr ? el_init("nkb-host", input_, stdout, stderr) : nullptr;
    if (editor_ == nullptr) {
        if (input_ != nullptr) {
            std::fclose(input_);
        } else if (copy >= 0) {
            ::close(copy);
        }
        readerLock_ = nullptr;
        lock.unlock();
        deliver_(std::nullopt);
        return;
    }
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, historySize);
    history(history_, &event, H_SETUNIQUE, 1);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_PROMPT, &LineEditor::promptOf);
    el_set(editor_, EL_HIST, history, history_);
    el_set(editor_, EL_GETCFN, &LineEditor::readCharacter);
    // Puts the terminal back before the process stops on a signal, and follows its size.
    el_set(editor_, EL_SIGNAL, 1);

    bool stopped = false;
    for (;;) {
        int count = 0;
        const char* line = el_gets(editor_, &count);
        stopped = stopped_;
        if (stopped || line == nullptr || count <= 0) {
            break;
        }
        std::string entered(line, static_cast<size_t>(count));
        if (!entered.empty() && entered.back() == '\n') {
            entered.pop_back();
        }
        if (entered.find_first_not_of(" \t") != std::string::npos) {
            history(history_, &event, H_ENTER, entered.c_str());
        }
        deliver_(std::move(entered));
    }
    if (!stopped) {
        // Ctrl-D leaves the cursor after the prompt.
        std::fputs("\n", stdout);
    }
    el_end(editor_);
    history_end(history_);
    std::fclose(input_);
    readerLock_ = nullptr;
    lock.unlock();
    if (!stopped) {
        deliver_(std::nullopt);
    }
}

char* LineEditor::promptOf(editline* editor) {
    LineEditor* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return self->prompt_.data();
}

int LineEditor::readCharacter(editline* editor, wchar_t* character) {
    LineEditor* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    std::mbstate_t state{};
    bool partial = false;
    for (;;) {
        if (!partial) {
            const LineInfo* line = el_line(editor);
            int columns = 0;
            if (el_get(editor, EL_GETTC, "co", &columns, nullptr) != 0 || columns <= 0) {
                columns = 80;
            }
            const int cursorColumn =
                columnsOf(self->prompt_) +
                columnsOf(std::string_view(line->buffer,
                                           static_cast<size_t>(line->cursor - line->buffer)));
            self->rowsAboveCursor_ = cursorColumn / columns;
        }
        // Writers may write while this waits.
        self->lineShown_ = !partial;
        self->readerLock_->unlock();
        pollfd descriptors[2] = {{self->fd_, POLLIN, 0}, {self->wake_.fd(), POLLIN, 0}};
        const int ready = ::poll(descriptors, 2, -1);
        self->readerLock_->lock();
        self->lineShown_ = false;
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0;
        }
        if (descriptors[1].revents != 0) {
            if (self->wake_.take() == static_cast<char>(Wake::Redraw)) {
                el_set(editor, EL_REFRESH);
                continue;
            }
            // The line will never be entered: it goes from the screen.
            self->stopped_ = true;
            self->eraseLine();
            return 0;
        }
        char byte = 0;
        const ssize_t count = ::read(self->fd_, &byte, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return 0;
        }
        // A character of several bytes is complete with its last byte; bytes that are no UTF-8
        // are dropped.
        wchar_t decoded = 0;
        const size_t result = std::mbrtowc(&decoded, &byte, 1, &state);
        if (result == static_cast<size_t>(-2)) {
            partial = true;
            continue;
        }
        partial = false;
        if (result == static_cast<size_t>(-1)) {
            state = {};
            continue;
        }
        *character = result == 0 ? L'\0' : decoded;
        return 1;
    }
}
