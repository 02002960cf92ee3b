#include <gtest/gtest.h>

#include <nkb/nkb.h>

extern "C" int32_t nkbPlainCAbiVersion(void);

TEST(Abi, HeaderCompilesAsPlainCAndReportsItsVersion) {
    EXPECT_EQ(nkbPlainCAbiVersion(), NKB_ABI_VERSION);
}

TEST(Abi, FreeAcceptsNull) {
    NKBFree(nullptr);
}
