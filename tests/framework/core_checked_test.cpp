// The run-time checks the framework's declared ranges rely on: a failed
// check prints its message and ends the process with its own status.
#include <quorvel.h>

#include <gtest/gtest.h>

#include <climits>

using namespace quorvel;

// Both bounds are inclusive and element i sits at data()[i - lower bound]: a[1] lands at offset 0,
// a[3] at offset 2, and the size is 3 - 1 + 1 = 3.
TEST(CheckedArray, IndexesWithinTheRangeReachTheirOwnElement) {
    Array<int32_t, 1, 3> a{};
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a.data()[0], 10);
    EXPECT_EQ(a.data()[2], 30);
    EXPECT_EQ(a.size(), 3u);

    // A negative lower bound shifts the same way: b[-2] is offset 0.
    Array<int32_t, -2, 2> b{};
    b[-2] = 7;
    EXPECT_EQ(b.data()[0], 7);
}

TEST(CheckedArrayDeathTest, IndexOutsideTheRangeIsARangeCheckError) {
    // Static, so the lambdas below can use them without capturing; only a capture-free lambda
    // converts to the plain function pointer each case holds.
    static Array<int32_t, 0, 500> keys{};
    static Array<int32_t, 1, 20> items{};
    const struct {
        const char* what;
        void (*access)();
    } cases[] = {
        {"one past the top", [] { keys[501] = 1; }},
        {"below the bottom", [] { keys[-1] = 1; }},
        {"zero below a range from 1", [] { items[0] = 1; }},
        {"read past the top", [] { (void)items[21]; }},
        {"an index far outside 32 bits", [] { keys[int64_t(1) << 40] = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each access runs in a death-test child, which must end with status 201 and print text
        // matching the message.
        EXPECT_EXIT(c.access(), testing::ExitedWithCode(201), "Range check error");
    }
}

TEST(CheckedNarrowDeathTest, ValueOutsideTheNarrowerTypeIsARangeCheckError) {
    // Both ends of uint8_t's range pass; 256 and -1 are each one step outside it.
    EXPECT_EQ(CheckedNarrow<uint8_t>(255), 255);
    EXPECT_EQ(CheckedNarrow<uint8_t>(0), 0);
    EXPECT_EXIT(CheckedNarrow<uint8_t>(256), testing::ExitedWithCode(201), "Range check error");
    EXPECT_EXIT(CheckedNarrow<uint8_t>(-1), testing::ExitedWithCode(201), "Range check error");
    EXPECT_EXIT(CheckedRange(11, 0, 10), testing::ExitedWithCode(201), "Range check error");
}

TEST(CheckedArithmeticDeathTest, OverflowIsAnArithmeticOverflowError) {
    EXPECT_EQ(CheckedAdd(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(CheckedSub(INT32_MIN + 1, 1), INT32_MIN);
    EXPECT_EXIT(CheckedAdd<int32_t>(INT32_MAX, 1), testing::ExitedWithCode(215),
                "Arithmetic overflow");
    EXPECT_EXIT(CheckedSub<int32_t>(INT32_MIN, 1), testing::ExitedWithCode(215),
                "Arithmetic overflow");
    EXPECT_EXIT(CheckedMul<int32_t>(65536, 65536), testing::ExitedWithCode(215),
                "Arithmetic overflow");
    EXPECT_EXIT(CheckedSub<uint32_t>(0u, 1u), testing::ExitedWithCode(215), "Arithmetic overflow");
    // Products just inside the limits pass: 46341 * 46340 = 2147441940, which is 41708 short of
    // INT32_MIN's magnitude, and 65535 * 65537 = 65536² - 1 = UINT32_MAX exactly.
    EXPECT_EQ(CheckedMul<int32_t>(-46341, 46340), -2147441940);
    EXPECT_EQ(CheckedMul<uint32_t>(65535u, 65537u), UINT32_MAX);
    // Negating INT32_MIN would give 2^31, one more than INT32_MAX, so the one multiplication by -1
    // that overflows is caught.
    EXPECT_EXIT(CheckedMul<int32_t>(INT32_MIN, -1), testing::ExitedWithCode(215),
                "Arithmetic overflow");
    EXPECT_EXIT(CheckedAdd<uint32_t>(UINT32_MAX, 1u), testing::ExitedWithCode(215),
                "Arithmetic overflow");
}

TEST(RunTimeErrorDeathTest, ReadPastEndOfFileHasItsOwnMessageAndStatus) {
    EXPECT_EXIT(RaiseRunTimeError(RunTimeError::ReadPastEndOfFile), testing::ExitedWithCode(100),
                "Read past end of file");
}
