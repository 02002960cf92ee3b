#pragma once

#include <cstdio>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "demo/engine/LineReader.h"

// Reads lines typed at a terminal with line editing (arrows, history, lines longer than the
// terminal is wide) on a thread of its own, and hands each one over as it is entered, so that
// the main thread never blocks on input. Text written meanwhile goes above the line being
// edited, which is drawn again below it.
//
// The editing library keeps its state process-wide: one editor at a time.
class LineEditor {
  public:
    using Deliver = LineReader::Deliver;

    // Shows `prompt` and starts reading the terminal `fd` at once. The descriptor stays the
    // caller's. Called on the reader's thread with each line entered, then once with none at the
    // end of input (Ctrl-D on an empty line) or on a read error. Throws std::system_error when
    // the thread or its wake-up pipe cannot be made, std::logic_error when another editor lives.
    LineEditor(int fd, std::string prompt, Deliver deliver);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    // Stops reading, also while the thread waits for input, puts the terminal back as it was
    // and waits for the thread: no delivery happens after it.
    ~LineEditor();

    // Writes `text`, whole lines, to `stream` above the line being edited. Any thread.
    void write(std::ostream& stream, std::string_view text);

  private:
    void read();
    void hideEditedLine();
    static void onLine(char* line);

    static LineEditor* active_;

    int fd_;
    std::string prompt_;
    Deliver deliver_;
    FILE* input_ = nullptr;
    // Guards the editing library and the terminal between the reader's thread and writers.
    std::mutex mutex_;
    bool editing_ = false;
    bool ended_ = false;
    // The destructor writes to wake_[1] to end a wait for input.
    int wake_[2] = {-1, -1};
    std::thread thread_;
};
