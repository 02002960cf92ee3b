/*
 * Tests splitLines and unifiedDiff by their exact output text: where lines split, the empty result
 * for equal input, hunk headers with three lines of context, and diffs against an empty side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineDiff.h"

namespace {

TEST(LineDiff, SplitsAtLineFeeds) {
    EXPECT_EQ(splitLines(""), std::vector<std::string>{});
    EXPECT_EQ(splitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitLines("a\n"), std::vector<std::string>{"a"});
}

TEST(LineDiff, EqualTranscriptsHaveNoDiff) {
    EXPECT_EQ(unifiedDiff({"a", "b"}, {"a", "b"}, "e", "a"), "");
}

TEST(LineDiff, ShowsChangesWithThreeLinesOfContext) {
    std::vector<std::string> expected;
    for (int line = 1; line <= 12; ++line) {
        expected.push_back(std::to_string(line));
    }
    std::vector<std::string> actual = expected;
    actual[1] = "two";
    actual.push_back("13");
    // Two changes seven unchanged lines apart make two hunks; closer ones would make one.
    EXPECT_EQ(unifiedDiff(expected, actual, "x.expected", "actual"),
              "--- x.expected\n+++ actual\n"
              "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n"
              "@@ -10,3 +10,4 @@\n 10\n 11\n 12\n+13\n");
    actual[5] = "six";
    EXPECT_NE(unifiedDiff(expected, actual, "e", "a").find("@@ -1,12 +1,13 @@\n"),
              std::string::npos);
}

TEST(LineDiff, MissingAndExtraTranscriptsDiffAgainstNothing) {
    // An empty side is written as start 0 and length 0 in its half of the hunk header.
    EXPECT_EQ(unifiedDiff({}, {"a"}, "e", "a"), "--- e\n+++ a\n@@ -0,0 +1,1 @@\n+a\n");
    EXPECT_EQ(unifiedDiff({"a"}, {}, "e", "a"), "--- e\n+++ a\n@@ -1,1 +0,0 @@\n-a\n");
}

}  // namespace
