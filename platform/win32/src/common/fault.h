// Forced failures for tests: a platform call asks ShouldFail("Name") on
// entry and, when told to, fails exactly as Win32 would. kFailableCalls is
// the one list of such calls; a name not on it does not compile.
#pragma once

#include <string_view>

namespace qv {

// Every platform call the test seam can make fail, by the name it fails
// under. The tests read this list, so a call added here without a case in
// their failure table is noticed there.
inline constexpr std::string_view kFailableCalls[] = {
    "RegisterClassA",      "RegisterClassExA", "CreateWindowExA",     "GetDC",
    "ChoosePixelFormat",   "SetPixelFormat",   "wglCreateContext",    "wglMakeCurrent",
    "SwapBuffers",         "LoadImageA",       "CreateCompatibleDC",  "CreateDIBSection",
    "ExtCreateRegion",     "CombineRgn",       "GlobalAlloc",         "GlobalReAlloc",
    "LoadCursorFromFileA", "MessageBoxA",      "CreateFontIndirectA",
};

consteval bool IsFailableCall(std::string_view name) {
    for (std::string_view known : kFailableCalls)
        if (known == name) return true;
    return false;
}

// A call's name, checked against kFailableCalls when the call site is
// compiled.
class FailableCall {
  public:
    consteval FailableCall(const char* name) : name_(name) {
        if (!IsFailableCall(name)) throw "a failable call must be listed in kFailableCalls";
    }
    const char* name() const { return name_; }

  private:
    const char* name_;
};

// True when the test seam asked the named call to fail now; counts down.
bool ShouldFail(FailableCall call);

} // namespace qv
