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

// The letter categories other than None, as ranges of one category each.
void writeLetterCategories(std::ofstream& out) {
    using platform::unicode::LetterCategory;
    out << "struct LetterCategoryRange {\n    char32_t first;\n    char32_t last;\n"
           "    platform::unicode::LetterCategory category;\n};\n\n"
           "inline constexpr LetterCategoryRange letterCategoryTable[] = {\n";
    char line[96];
    const auto write = [&](char32_t first, char32_t last, LetterCategory category) {
        std::snprintf(
            line, sizeof line, "    {0x%X, 0x%X, platform::unicode::LetterCategory(%d)},\n",
            static_cast<unsigned>(first), static_cast<unsigned>(last), static_cast<int>(category));
        out << line;
    };
    char32_t first = 0;
    LetterCategory current = LetterCategory::None;
    for (char32_t codePoint = 0; codePoint <= 0x110000; ++codePoint) {
        const LetterCategory category = codePoint <= 0x10FFFF
                                            ? platform::unicode::letterCategory(codePoint)
                                            : LetterCategory::None;
        if (category == current) {
            continue;
        }
        if (current != LetterCategory::None) {
            write(first, codePoint - 1, current);
        }
        first = codePoint;
        current = category;
    }
    out << "};\n";
}

// The code points whose lower- or titlecase mapping is another code point, in ascending order.
void writeCaseMappings(std::ofstream& out) {
    out << "struct CaseMapping {\n    char32_t codePoint;\n    char32_t lower;\n"
           "    char32_t title;\n};\n\ninline constexpr CaseMapping caseMappingTable[] = {\n";
    char line[64];
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const char32_t lower = platform::unicode::toLowercase(codePoint);
        const char32_t title = platform::unicode::toTitlecase(codePoint);
        if (lower == codePoint && title == codePoint) {
            continue;
        }
        std::snprintf(line, sizeof line, "    {0x%X, 0x%X, 0x%X},\n",
                      static_cast<unsigned>(codePoint), static_cast<unsigned>(lower),
                      static_cast<unsigned>(title));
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
    writeLetterCategories(out);
    writeCaseMappings(out);
    return out ? 0 : 1;
}
