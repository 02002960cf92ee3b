// Writes the Unicode tables of the web platform, made from the host's ICU through the simulated
// phone's Unicode services, so that the web build answers as the native one does.
// Usage: nkb_unicode_tables OUTPUT
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/Unicode.h"

namespace {

using platform::unicode::CodePointRange;

std::vector<CodePointRange> whiteSpaceRanges() {
    std::vector<CodePointRange> ranges;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (!platform::unicode::isWhiteSpace(codePoint)) {
            continue;
        }
        if (!ranges.empty() && ranges.back().last + 1 == codePoint) {
            ranges.back().last = codePoint;
        } else {
            ranges.push_back({codePoint, codePoint});
        }
    }
    return ranges;
}

void writeTable(std::ofstream& out, const char* name, const std::vector<CodePointRange>& ranges) {
    out << "inline constexpr platform::unicode::CodePointRange " << name << "[] = {\n";
    char line[64];
    for (const CodePointRange& range : ranges) {
        std::snprintf(line, sizeof line, "    {0x%X, 0x%X},\n", static_cast<unsigned>(range.first),
                      static_cast<unsigned>(range.last));
        out << line;
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Made from the host's ICU at build time by UnicodeTables.cpp.\n#pragma once\n\n"
           "#include \"platform/Unicode.h\"\n\n";
    writeTable(out, "emojiTable", platform::unicode::emojiRanges());
    writeTable(out, "whiteSpaceTable", whiteSpaceRanges());
    return out ? 0 : 1;
}
