// Messages around a window's life: the order of creation and destruction,
// the queue's filters and WM_QUIT, and DefWindowProcA's default processing
// of closing, Alt+F4 and the right button.
#include "conformance.h"

#include <vector>

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
std::vector<Seen> seen;
bool handleContextMenu = true;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    seen.push_back({window, message, wparam, lparam});
    // The caption's context menu is the modal system menu: never open it.
    if (message == WM_CONTEXTMENU && handleContextMenu) return 0;
    return DefWindowProcA(window, message, wparam, lparam);
}

// Where `message` for `window` first appears in what was seen, or -1.
int IndexOf(HWND window, UINT message) {
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].message == message && (!window || seen[i].window == window)) return int(i);
    return -1;
}

HWND MakeWindow(DWORD style, HWND parent = nullptr, void* param = nullptr) {
    return CreateWindowExA(0, "ConformanceRecorder", "conformance", style, 10, 10, 200, 150, parent,
                           nullptr, conformance::Instance(), param);
}

void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void CreationSendsNcCreateThenCreateInsideTheCall() {
    seen.clear();
    int param = 42;
    HWND window = MakeWindow(WS_OVERLAPPED | WS_CAPTION, nullptr, &param);
    CHECK(window != nullptr);
    const int nccreate = IndexOf(nullptr, WM_NCCREATE), create = IndexOf(nullptr, WM_CREATE);
    CHECK(nccreate >= 0);
    CHECK(create > nccreate);
    if (create >= 0) {
        CHECK(seen[size_t(create)].window == window);
        const CREATESTRUCTA* cs = reinterpret_cast<CREATESTRUCTA*>(seen[size_t(create)].lparam);
        CHECK(cs->lpCreateParams == &param);
        CHECK_EQ(cs->cx, 200);
        CHECK_EQ(cs->cy, 150);
    }
    DestroyWindow(window);
}

void DestructionReachesTheParentFirstAndEndsWithIt() {
    HWND parent = MakeWindow(WS_OVERLAPPED | WS_CAPTION);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, parent);
    CHECK(child != nullptr);
    seen.clear();
    CHECK(DestroyWindow(parent));
    const int parentDestroy = IndexOf(parent, WM_DESTROY),
              childDestroy = IndexOf(child, WM_DESTROY);
    const int parentEnd = IndexOf(parent, WM_NCDESTROY), childEnd = IndexOf(child, WM_NCDESTROY);
    CHECK(parentDestroy >= 0 && childDestroy > parentDestroy);
    CHECK(childEnd >= 0 && parentEnd > childEnd);
    CHECK(!IsWindow(parent));
    CHECK(!IsWindow(child));
    // A message posted to a window that no longer exists is dropped.
    PostMessageA(child, WM_USER, 0, 0);
    Drain();
}

void FiltersPickTheirMessagesAndQuitComesLast() {
    HWND window = MakeWindow(WS_OVERLAPPED | WS_CAPTION);
    Drain();
    CHECK(PostMessageA(window, WM_USER + 1, 1, 0));
    CHECK(PostMessageA(window, WM_USER + 2, 2, 0));
    CHECK(PostMessageA(nullptr, WM_USER + 3, 3, 0));
    PostQuitMessage(7);
    MSG msg{};
    // A range filter takes the one message in it, even when it is not first.
    CHECK(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    CHECK_EQ(msg.message, WM_USER + 2);
    // PM_NOREMOVE leaves the message where it is.
    CHECK(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    CHECK_EQ(msg.message, WM_USER + 1);
    // (HWND)-1 selects messages posted to the thread.
    CHECK(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_USER, WM_USER + 10, PM_REMOVE));
    CHECK_EQ(msg.message, WM_USER + 3);
    CHECK(msg.hwnd == nullptr);
    // Posted messages first, in order; WM_QUIT once nothing else is posted.
    CHECK(GetMessageA(&msg, nullptr, 0, 0) > 0);
    CHECK_EQ(msg.message, WM_USER + 1);
    CHECK(msg.hwnd == window);
    CHECK_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    CHECK_EQ(msg.message, WM_QUIT);
    CHECK_EQ(msg.wParam, 7);
    CHECK(!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) || msg.message != WM_QUIT);
    // WM_QUIT passes a range filter that leaves it out.
    PostQuitMessage(8);
    CHECK(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    CHECK_EQ(msg.message, WM_QUIT);
    CHECK_EQ(msg.wParam, 8);
    DestroyWindow(window);
    Drain();
}

void SentMessagesAreHandledInsideTheCall() {
    HWND window = MakeWindow(WS_OVERLAPPED | WS_CAPTION);
    seen.clear();
    SendMessageA(window, WM_USER + 5, 5, 6);
    CHECK_EQ(seen.size(), 1);
    if (!seen.empty()) CHECK_EQ(seen[0].message, WM_USER + 5);
    DestroyWindow(window);
}

void DefaultProcessingClosesAndAsksForTheMenu() {
    // WM_CLOSE destroys; SC_CLOSE sends WM_CLOSE.
    HWND window = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    seen.clear();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(IndexOf(window, WM_CLOSE) >= 0);
    CHECK(IndexOf(window, WM_DESTROY) > IndexOf(window, WM_CLOSE));
    CHECK(!IsWindow(window));
    Drain();

    // Alt+F4 becomes SC_CLOSE, inside the call or through the queue.
    window = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    Drain();
    seen.clear();
    DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, 0x203E0001); // Alt held (bit 29), scan code 3E
    Drain();
    bool closing = false;
    for (const Seen& s : seen)
        closing |= s.message == WM_SYSCOMMAND && (s.wparam & 0xFFF0) == SC_CLOSE;
    CHECK(closing);
    CHECK(!IsWindow(window) || IndexOf(window, WM_CLOSE) >= 0);
    if (IsWindow(window)) DestroyWindow(window);
    Drain();

    // A right-button release asks for the context menu: the window as
    // wParam, the screen position in lParam.
    window = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    Drain();
    seen.clear();
    POINT at{30, 40};
    ClientToScreen(window, &at);
    DefWindowProcA(window, WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
    const int menu = IndexOf(window, WM_CONTEXTMENU);
    CHECK(menu >= 0);
    if (menu >= 0) {
        CHECK(reinterpret_cast<HWND>(seen[size_t(menu)].wparam) == window);
        CHECK_EQ(short(LOWORD(seen[size_t(menu)].lparam)), at.x);
        CHECK_EQ(short(HIWORD(seen[size_t(menu)].lparam)), at.y);
    }
    // WM_PAINT through DefWindowProcA validates: no second WM_PAINT.
    InvalidateRect(window, nullptr, FALSE);
    MSG msg;
    int paints = 0;
    while (PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE) && paints < 3) {
        DispatchMessageA(&msg);
        ++paints;
    }
    CHECK_EQ(paints, 1);
    DestroyWindow(window);
    Drain();
}

} // namespace

int main() {
    if (!conformance::RegisterTestClass("ConformanceRecorder", Recorder)) {
        std::printf("window_messages: cannot register the class\n");
        return 1;
    }
    CreationSendsNcCreateThenCreateInsideTheCall();
    DestructionReachesTheParentFirstAndEndsWithIt();
    FiltersPickTheirMessagesAndQuitComesLast();
    SentMessagesAreHandledInsideTheCall();
    DefaultProcessingClosesAndAsksForTheMenu();
    return conformance::Report("window_messages");
}
