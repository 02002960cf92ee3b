#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo/engine/LineReader.h"

namespace {

// A pipe whose ends are closed when it goes (the write end on demand).
class Pipe {
  public:
    Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
    ~Pipe() {
        closeWriteEnd();
        ::close(ends_[0]);
    }
    int readEnd() const { return ends_[0]; }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void closeWriteEnd() {
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
            ends_[1] = -1;
        }
    }

  private:
    int ends_[2] = {-1, -1};
};

// Collects deliveries from the reader's thread and lets the test wait for the end of input.
class Deliveries {
  public:
    LineReader::Deliver deliver() {
        return [this](std::optional<std::string> line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
            changed_.notify_all();
        };
    }
    std::vector<std::optional<std::string>> waitForEnd() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !lines_.empty() && !lines_.back(); });
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<std::string>> lines_;
};

TEST(LineReader, DeliversEachLineThenTheEndOfInput) {
    Pipe pipe;
    Deliveries deliveries;
    LineReader reader(pipe.readEnd(), deliveries.deliver());
    pipe.write("init\nshow \"a\" 0 0 {}\n\n");
    pipe.write("wa");
    pipe.write("it 1\nlast without a line feed");
    pipe.closeWriteEnd();

    const std::vector<std::optional<std::string>> expected = {
        "init", "show \"a\" 0 0 {}", "", "wait 1", "last without a line feed", std::nullopt};
    EXPECT_EQ(deliveries.waitForEnd(), expected);
}

// The session ends on `quit` while the reader still waits for input that never comes: the
// reader must stop without it, or the program would hang at its end.
TEST(LineReader, StopsWhileWaitingForInputAndDeliversNothingMore) {
    Pipe pipe;
    std::vector<std::optional<std::string>> lines;
    {
        LineReader reader(pipe.readEnd(), [&lines](std::optional<std::string> line) {
            lines.push_back(std::move(line));
        });
    }
    EXPECT_TRUE(lines.empty());
}

}  // namespace
