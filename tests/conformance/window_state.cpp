// What a window keeps for its program: properties, the mouse capture, and
// the tick count the frame loop measures time with.
#include "conformance.h"

namespace {

int captureChanged = 0;

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CAPTURECHANGED) ++captureChanged;
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND MakeWindow() {
    return CreateWindowExA(0, "ConformanceState", "state", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80,
                           nullptr, nullptr, conformance::Instance(), nullptr);
}

void PropertiesAreKeptByNameUntilRemoved() {
    HWND window = MakeWindow();
    int a = 1, b = 2;
    CHECK(GetPropA(window, "Quorvel.A") == nullptr);
    CHECK(SetPropA(window, "Quorvel.A", &a));
    CHECK(SetPropA(window, "Quorvel.B", &b));
    CHECK(GetPropA(window, "Quorvel.A") == &a);
    // Names are compared without regard to case.
    CHECK(GetPropA(window, "quorvel.b") == &b);
    // Setting again replaces.
    CHECK(SetPropA(window, "Quorvel.A", &b));
    CHECK(GetPropA(window, "Quorvel.A") == &b);
    CHECK(RemovePropA(window, "Quorvel.A") == &b);
    CHECK(GetPropA(window, "Quorvel.A") == nullptr);
    CHECK(RemovePropA(window, "Quorvel.A") == nullptr);
    // An atom names a property as well as its string does.
    ATOM atom = GlobalAddAtomA("Quorvel.Atom");
    CHECK(atom != 0);
    CHECK(SetPropA(window, MAKEINTATOM(atom), &a));
    CHECK(GetPropA(window, "Quorvel.Atom") == &a);
    CHECK(RemovePropA(window, "Quorvel.Atom") == &a);
    GlobalDeleteAtom(atom);
    DestroyWindow(window);
    // A destroyed window has none.
    CHECK(GetPropA(window, "Quorvel.B") == nullptr);
    CHECK(!SetPropA(window, "Quorvel.B", &b));
}

void CaptureFollowsSetAndRelease() {
    HWND first = MakeWindow(), second = MakeWindow();
    CHECK(GetCapture() == nullptr);
    CHECK(SetCapture(first) == nullptr);
    CHECK(GetCapture() == first);
    captureChanged = 0;
    // Taking the capture returns the window that had it, and tells it.
    CHECK(SetCapture(second) == first);
    CHECK_EQ(captureChanged, 1);
    CHECK(GetCapture() == second);
    CHECK(ReleaseCapture());
    CHECK(GetCapture() == nullptr);
    // Destroying the window that has the capture releases it.
    SetCapture(first);
    DestroyWindow(first);
    CHECK(GetCapture() == nullptr);
    DestroyWindow(second);
}

void TickCountMovesForwardInMilliseconds() {
    const DWORD start = GetTickCount();
    const ULONGLONG start64 = GetTickCount64();
    Sleep(50);
    const DWORD elapsed = GetTickCount() - start;
    const ULONGLONG elapsed64 = GetTickCount64() - start64;
    // The tick advances in steps of up to 16 ms on some systems.
    CHECK(elapsed >= 30 && elapsed < 1000);
    CHECK(elapsed64 >= 30 && elapsed64 < 1000);
    // The 32-bit count is the low half of the 64-bit one.
    const DWORD low = DWORD(GetTickCount64());
    const DWORD now = GetTickCount();
    CHECK(now - low < 100);
}

} // namespace

int main() {
    if (!conformance::RegisterTestClass("ConformanceState", Plain)) return 1;
    PropertiesAreKeptByNameUntilRemoved();
    CaptureFollowsSetAndRelease();
    TickCountMovesForwardInMilliseconds();
    return conformance::Report("window_state");
}
