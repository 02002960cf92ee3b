// The web platform's Unicode tables, as runs, answer for every code point as the native platform
// (ICU) does.
#include <gtest/gtest.h>

#include "platform/Unicode.h"
#include "platform/web/UnicodeRuns.h"
#include "platform/web/tools/UnicodeTableBuilder.h"

namespace {

using namespace platform::unicode;

class UnicodeRunsTest : public ::testing::Test {
  protected:
    const std::vector<LetterCategoryRun> categories_ = UnicodeTableBuilder::letterCategoryRuns();
    const UnicodeTableBuilder::CaseTables cases_ = UnicodeTableBuilder::caseTables();

    CaseDistances distances(char32_t codePoint) const {
        return runs::caseDistancesIn(cases_.runs, cases_.distances, codePoint);
    }
};

TEST_F(UnicodeRunsTest, EveryCodePointAnswersAsTheNativePlatform) {
    size_t categoryMismatches = 0;
    size_t caseMismatches = 0;
    for (char32_t codePoint = 0; codePoint <= lastCodePoint; ++codePoint) {
        const LetterCategory category = runs::letterCategoryIn(categories_, codePoint);
        if (category != letterCategory(codePoint) && categoryMismatches++ < 5) {
            ADD_FAILURE() << "letter category of U+" << std::hex
                          << static_cast<uint32_t>(codePoint);
        }
        const CaseDistances mapped = distances(codePoint);
        if ((runs::moved(codePoint, mapped.lower) != toLowercase(codePoint) ||
             runs::moved(codePoint, mapped.title) != toTitlecase(codePoint)) &&
            caseMismatches++ < 5) {
            ADD_FAILURE() << "case mapping of U+" << std::hex << static_cast<uint32_t>(codePoint);
        }
    }
    EXPECT_EQ(categoryMismatches, 0U);
    EXPECT_EQ(caseMismatches, 0U);
}

// The runs are what makes the tables small: far fewer than the code points with the property.
TEST_F(UnicodeRunsTest, RunsStayFewerThanTheStretchesTheyReplace) {
    EXPECT_LT(categories_.size(), 2500U);
    EXPECT_LT(cases_.runs.size(), 1000U);
    EXPECT_LE(cases_.distances.size(), 256U);
    EXPECT_EQ(cases_.distances.front(), CaseDistances{});
}

// Values past the last code point (a char32_t can hold them) have no property, whatever the last
// run says.
TEST_F(UnicodeRunsTest, ValuesPastTheLastCodePointHaveNoProperty) {
    for (const char32_t value : {char32_t{0x110000}, char32_t{0x1000041}, char32_t{0xFFFFFFFF}}) {
        EXPECT_EQ(runs::letterCategoryIn(categories_, value), LetterCategory::None)
            << static_cast<uint32_t>(value);
        EXPECT_EQ(distances(value), CaseDistances{}) << static_cast<uint32_t>(value);
    }
}

// Alternating capitals and small letters take one run each way: Latin Extended-A's pairs.
TEST_F(UnicodeRunsTest, AlternatingCaseIsOneRun) {
    const char32_t capitalAWithMacron = 0x100;
    const char32_t smallAWithMacron = 0x101;
    EXPECT_EQ(runs::letterCategoryIn(categories_, capitalAWithMacron), LetterCategory::Uppercase);
    EXPECT_EQ(runs::letterCategoryIn(categories_, smallAWithMacron), LetterCategory::Lowercase);
    EXPECT_EQ(runs::moved(capitalAWithMacron, distances(capitalAWithMacron).lower),
              smallAWithMacron);
    EXPECT_EQ(runs::moved(smallAWithMacron, distances(smallAWithMacron).title), capitalAWithMacron);
}

}  // namespace
