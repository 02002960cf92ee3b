#pragma once

#include <vector>

#include "platform/Unicode.h"
#include "platform/web/UnicodeRuns.h"

namespace platform::unicode {

// The web platform's Unicode tables, made from the answers of the platform they are built on (the
// simulated phone's, from ICU), so that the web build answers as the native one does.
class UnicodeTableBuilder {
  public:
    struct CaseTables {
        std::vector<CaseRun> runs;
        std::vector<CaseDistances> distances;
    };

    static std::vector<CodePointRange> whiteSpaceRanges();
    static std::vector<LetterCategoryRun> letterCategoryRuns();
    static CaseTables caseTables();
};

}  // namespace platform::unicode
