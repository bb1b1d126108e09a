// Module handle, tick count, sleeping, the last error, Windows-1252 text.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include <string>

#include "common/cp1252.h"

namespace {

// The executable is found by its name with or without the .EXE suffix and in any letter case. Any
// other module name, a system DLL included, is not found.
TEST(Kernel, ModuleHandleIsTheProgramsFixedInstance) {
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), self);
    EXPECT_EQ(GetModuleHandleA("platform_kernel_basics_test"), self);
    EXPECT_EQ(GetModuleHandleA("PLATFORM_KERNEL_BASICS_TEST.EXE"), self);
    // The last error is cleared first, so the check below can only see the code left by the failed
    // lookup.
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("user32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    char path[4096];
    EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    EXPECT_NE(std::string(path).find("platform_kernel_basics_test"), std::string::npos);
}

TEST(Kernel, TickCountAdvancesAcrossASleep) {
    DWORD t0 = GetTickCount();
    Sleep(30);
    DWORD t1 = GetTickCount();
    // t1 - t0 is unsigned, so the difference stays right even if the 32-bit count wraps between
    // the two readings. The lower bound of 25 leaves room for the clock's coarse steps after a 30
    // ms sleep.
    EXPECT_GE(t1 - t0, 25u);
    EXPECT_LT(t1 - t0, 5000u);
    Sleep(0);
}

// The system's uptime in milliseconds, as the kernel reports it (10 ms steps).
double UptimeMs() {
    std::ifstream in("/proc/uptime");
    // Stays -1 when /proc/uptime cannot be read or parsed. The result is then -1000, and the
    // assertion on it fails.
    double seconds = -1;
    in >> seconds;
    return seconds * 1000.0;
}

TEST(Kernel, TickCountCountsFromTheSystemsStart) {
    const double before = UptimeMs();
    const DWORD low = GetTickCount();
    const ULONGLONG ticks = GetTickCount64();
    const double after = UptimeMs();
    ASSERT_GT(before, 0.0);
    // Both tick counts are read between two uptime readings. The 20 ms slack covers the uptime's
    // 10 ms steps.
    EXPECT_GE(double(ticks), before - 20.0);
    EXPECT_LE(double(ticks), after + 20.0);
    // The 32-bit count is the low half of the same clock.
    EXPECT_LT(DWORD(ticks) - low, 1000u);
}

TEST(Kernel, LastErrorIsKeptUntilSetAgain) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(GetLastError(), 1410u);
    // Read twice: reading the last error does not reset it.
    EXPECT_EQ(GetLastError(), 1410u);
    SetLastError(0);
    EXPECT_EQ(GetLastError(), 0u);
}

TEST(Kernel, Windows1252RoundTripsEveryByte) {
    std::string all;
    // Bytes 1 to 255 include 0x80 to 0x9F, where Windows-1252 differs from Latin-1. Each must
    // survive the trip to UTF-8 and back.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(qv::Utf8ToCp1252(qv::Cp1252ToUtf8(all)), all);
    struct Case {
        const char* cp1252;
        const char* utf8;
    } cases[] = {
        {"\xE8", "\xC3\xA8"},     // è
        {"\x80", "\xE2\x82\xAC"}, // €
        {"\x9C", "\xC5\x93"},     // œ
        {"\xA0", "\xC2\xA0"},     // no-break space
        {"Video!", "Video!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
        EXPECT_EQ(qv::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
    struct Bad {
        const char* utf8;
        const char* want;
    } bad[] = {
        {"\xE4\xB8\xAD", "?"},   // no Windows-1252 byte for it
        {"a\xC3", "a?"},         // cut short
        {"\xC0\xAF", "?"},       // overlong
        {"\xED\xA0\x80x", "?x"}, // a surrogate
        {"\xFF\xFE", "??"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(qv::Utf8ToCp1252(b.utf8), b.want) << b.utf8;
}

} // namespace
