// Writes the Unicode tables of the web platform (UnicodeTableBuilder), made from the host's ICU
// through the simulated phone's Unicode services, so that the web build answers as the native one
// does. Usage: nkb_unicode_tables OUTPUT
#include <cstdio>
#include <fstream>
#include <vector>

#include "UnicodeTableBuilder.h"

namespace {

using platform::unicode::UnicodeTableBuilder;

// Writes the ranges as a constexpr array of {first, last} pairs in hex, one per line and in the
// order given, so the ascending order that isWhiteSpace's binary search needs carries over
// unchanged.
void writeRanges(std::ofstream& out, const char* name,
                 const std::vector<platform::unicode::CodePointRange>& ranges) {
    out << "inline constexpr platform::unicode::CodePointRange " << name << "[] = {\n";
    char line[64];
    for (const auto& range : ranges) {
        std::snprintf(line, sizeof line, "    {0x%X, 0x%X},\n", static_cast<unsigned>(range.first),
                      static_cast<unsigned>(range.last));
        out << line;
    }
    out << "};\n\n";
}

// Each run is written as its packed word in hex, so the table keeps the order the binary search in
// letterCategoryIn relies on; one line is at most 16 characters, well within the buffer.
void writeLetterCategories(std::ofstream& out) {
    out << "inline constexpr platform::unicode::LetterCategoryRun letterCategoryTable[] = {\n";
    char line[32];
    for (const auto run : UnicodeTableBuilder::letterCategoryRuns()) {
        std::snprintf(line, sizeof line, "    0x%X,\n", static_cast<unsigned>(run));
        out << line;
    }
    out << "};\n\n";
}

// The distance table is written in the builder's order, because each run's even and odd bytes
// index it by position: reordering it would send every lookup to the wrong distances.
void writeCaseMappings(std::ofstream& out) {
    const auto tables = UnicodeTableBuilder::caseTables();
    out << "inline constexpr platform::unicode::CaseDistances caseDistanceTable[] = {\n";
    char line[64];
    for (const auto& distances : tables.distances) {
        std::snprintf(line, sizeof line, "    {%d, %d},\n", static_cast<int>(distances.lower),
                      static_cast<int>(distances.title));
        out << line;
    }
    out << "};\n\ninline constexpr platform::unicode::CaseRun caseRunTable[] = {\n";
    for (const auto& run : tables.runs) {
        std::snprintf(line, sizeof line, "    {0x%X, %u, %u},\n", static_cast<unsigned>(run.first),
                      static_cast<unsigned>(run.even), static_cast<unsigned>(run.odd));
        out << line;
    }
    out << "};\n";
}

}  // namespace

// Exits with 2 on a wrong argument count, and with 1 when the output stream has failed by the end.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1]);
    // The generated header includes the headers that declare CodePointRange, LetterCategoryRun,
    // CaseDistances and CaseRun, so the tables compile wherever it is included.
    out << "// Made from the host's ICU at build time by UnicodeTables.cpp.\n#pragma once\n\n"
           "#include \"platform/Unicode.h\"\n#include \"platform/web/UnicodeRuns.h\"\n\n";
    // The emoji ranges are copied from the host's own list; the other tables come from the
    // builder, which scans every code point up to U+10FFFF.
    writeRanges(out, "emojiTable", platform::unicode::emojiRanges());
    writeRanges(out, "whiteSpaceTable", UnicodeTableBuilder::whiteSpaceRanges());
    writeLetterCategories(out);
    writeCaseMappings(out);
    return out ? 0 : 1;
}
