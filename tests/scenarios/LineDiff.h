#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits the text into lines at line feeds; a last line without a line feed counts as a line.
std::vector<std::string> splitLines(std::string_view text);

// A unified-style diff from `expected` to `actual`: "--- expectedName", "+++ actualName", then
// hunks "@@ -a,b +c,d @@" with up to three lines of context, removed lines with '-' and added
// lines with '+'. Empty when the two are equal.
std::string unifiedDiff(const std::vector<std::string>& expected,
                        const std::vector<std::string>& actual, std::string_view expectedName,
                        std::string_view actualName);
