#pragma once

#include <cstdio>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "demo/engine/LineReader.h"
#include "demo/engine/WakePipe.h"

struct editline;
struct history;

// Reads lines typed at a terminal with line editing (arrows, history, lines longer than the
// terminal is wide) on a thread of its own, and hands each one over as it is entered, so that
// the main thread never blocks on input. Text written meanwhile goes above the line being
// edited, which is drawn again below it.
//
// Only the reader's thread touches the editing library. It edits in UTF-8 whatever the process's
// locale (the locale is set for that thread only: the rest of the process keeps its own).
class LineEditor {
  public:
    using Deliver = LineReader::Deliver;

    // Starts reading the terminal `fd` at once, showing `prompt`. The descriptor stays the
    // caller's. Called on the reader's thread with each line entered, then once with none at the
    // end of input (Ctrl-D on an empty line) or on a read error. Throws std::system_error when
    // the thread or its wake-up pipe cannot be made.
    LineEditor(int fd, std::string prompt, Deliver deliver);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    // Stops reading, also while the thread waits for input, puts the terminal back as it was and
    // waits for the thread: no delivery happens after it.
    ~LineEditor();

    // Writes `text`, whole lines, to `stream` above the line being edited. Any thread.
    void write(std::ostream& stream, std::string_view text);

  private:
    // What the reader's wait for a key ended with.
    enum class Wake : char { Stop = 's', Redraw = 'r' };

    void read();
    // The editing library's source of characters: waits for a key, redrawing the line when asked
    // meanwhile. 1 with the character, 0 at the end of input or when stopped.
    static int readCharacter(editline* editor, wchar_t* character);
    static char* promptOf(editline* editor);
    // Clears the prompt and the line being edited from the screen.
    void eraseLine();

    int fd_;
    std::string prompt_;
    Deliver deliver_;
    FILE* input_ = nullptr;
    editline* editor_ = nullptr;
    history* history_ = nullptr;

    // Guards the terminal and what follows. The reader's thread holds it except while it waits
    // for a key, so that writers write only then.
    std::mutex mutex_;
    std::unique_lock<std::mutex>* readerLock_ = nullptr;
    // The reader waits for a key with the prompt and the line on screen.
    bool lineShown_ = false;
    // Rows from the prompt's first row to the cursor's, while the line is shown.
    int rowsAboveCursor_ = 0;
    bool stopped_ = false;

    // Writers and the destructor signal a Wake.
    WakePipe wake_;
    // Last: it starts reading once the rest is made.
    std::thread thread_;
};
