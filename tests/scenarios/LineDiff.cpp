#include "LineDiff.h"

#include <algorithm>
#include <cstddef>

namespace {

enum class Op { Same, Removed, Added };

struct Step {
    Op op;
    size_t expectedIndex;  // the line in expected (Same, Removed) or where it would go (Added)
    size_t actualIndex;    // the line in actual (Same, Added) or where it would go (Removed)
};

// The shortest edit script by longest common subsequence; transcripts are small enough for the
// quadratic table.
std::vector<Step> editScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<Step> steps;
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            steps.push_back({Op::Same, i++, j++});
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // Removed lines before added ones, as unified diffs write them.
            steps.push_back({Op::Removed, i++, j});
        } else {
            steps.push_back({Op::Added, i, j++});
        }
    }
    return steps;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string unifiedDiff(const std::vector<std::string>& expected,
                        const std::vector<std::string>& actual, std::string_view expectedName,
                        std::string_view actualName) {
    constexpr size_t context = 3;
    const std::vector<Step> steps = editScript(expected, actual);
    std::string diff;
    size_t index = 0;
    while (index < steps.size()) {
        // The next change, and the run of steps around it up to the first stretch of unchanged
        // lines longer than twice the context.
        while (index < steps.size() && steps[index].op == Op::Same) {
            ++index;
        }
        if (index == steps.size()) {
            break;
        }
        const size_t begin = index >= context ? index - context : 0;
        size_t end = index;
        size_t same = 0;
        while (end < steps.size() && same <= 2 * context) {
            same = steps[end].op == Op::Same ? same + 1 : 0;
            ++end;
        }
        if (same > context) {
            end -= same - context;
        }
        size_t expectedCount = 0;
        size_t actualCount = 0;
        std::string body;
        for (size_t k = begin; k < end; ++k) {
            const Step& step = steps[k];
            if (step.op != Op::Added) {
                ++expectedCount;
            }
            if (step.op != Op::Removed) {
                ++actualCount;
            }
            switch (step.op) {
                case Op::Same:
                    body += " " + expected[step.expectedIndex] + "\n";
                    break;
                case Op::Removed:
                    body += "-" + expected[step.expectedIndex] + "\n";
                    break;
                case Op::Added:
                    body += "+" + actual[step.actualIndex] + "\n";
                    break;
            }
        }
        if (diff.empty()) {
            diff = "--- " + std::string(expectedName) + "\n+++ " + std::string(actualName) + "\n";
        }
        // Unified diffs number lines from 1; an empty side starts at the line before.
        const auto start = [](size_t first, size_t count) {
            return std::to_string(count == 0 ? first : first + 1);
        };
        diff += "@@ -" + start(steps[begin].expectedIndex, expectedCount) + "," +
                std::to_string(expectedCount) + " +" +
                start(steps[begin].actualIndex, actualCount) + "," + std::to_string(actualCount) +
                " @@\n" + body;
        index = end;
    }
    return diff;
}
