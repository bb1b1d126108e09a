// The conformance programs' checks: each failed check prints where it is
// and what it saw; the program's status is the number of failures, so the
// same program reports the same way against the layer and real Win32.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace conformance {

inline int failures = 0;
inline int checks = 0;

inline void Fail(const char* file, int line, const char* what) {
    ++failures;
    std::printf("%s:%d: FAILED: %s\n", file, line, what);
}

inline int Report(const char* program) {
    std::printf("%s: %d checks, %d failed\n", program, checks, failures);
    return failures > 125 ? 125 : failures;
}

// The instance every program registers its classes with.
inline HINSTANCE Instance() {
    return GetModuleHandleA(nullptr);
}

// Registers a class with the given procedure (once per name).
inline bool RegisterTestClass(const char* name, WNDPROC proc) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = Instance();
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

} // namespace conformance

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        ++conformance::checks;                                                                     \
        if (!(cond)) conformance::Fail(__FILE__, __LINE__, #cond);                                 \
    } while (0)

// Compares two integral values and prints both when they differ.
#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        ++conformance::checks;                                                                     \
        const long long a_ = (long long)(actual), e_ = (long long)(expected);                      \
        if (a_ != e_) {                                                                            \
            char what_[256];                                                                       \
            std::snprintf(what_, sizeof what_, "%s is %lld, expected %lld", #actual, a_, e_);      \
            conformance::Fail(__FILE__, __LINE__, what_);                                          \
        }                                                                                          \
    } while (0)
