// Frame metrics: where the client area of each kind of frame lies inside
// the window, that GetSystemMetrics and AdjustWindowRectEx describe the
// same frame the windows really get, and where a child window sits.
#include "conformance.h"

namespace {

struct Frame {
    const char* what;
    DWORD style;
    int left, top, right, bottom; // frame thickness on each side
};

RECT ScreenClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

void EveryFrameMatchesItsMetrics() {
    const int fx = GetSystemMetrics(SM_CXFIXEDFRAME), fy = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    std::printf("  SM_CXFIXEDFRAME %d, SM_CYFIXEDFRAME %d, SM_CYCAPTION %d, SM_CXBORDER %d\n", fx,
                fy, caption, bx);
    CHECK(fx > 0 && fy > 0 && caption > 0);
    CHECK_EQ(bx, 1);
    CHECK_EQ(by, 1);
    const Frame frames[] = {
        // The framework's captioned window.
        {"captioned pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, fx, fy + caption,
         fx, fy},
        {"captioned overlapped", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, fx, fy + caption, fx, fy},
        // The framework's full-screen window.
        {"bordered pop-up", WS_POPUP | WS_BORDER | WS_SYSMENU, bx, by, bx, by},
        {"bare pop-up", WS_POPUP, 0, 0, 0, 0},
    };
    for (const Frame& f : frames) {
        std::printf("  %s\n", f.what);
        HWND window = CreateWindowExA(0, "ConformanceFrame", "frame", f.style, 50, 60, 800, 600,
                                      nullptr, nullptr, conformance::Instance(), nullptr);
        CHECK(window != nullptr);
        RECT outer{};
        GetWindowRect(window, &outer);
        CHECK_EQ(outer.left, 50);
        CHECK_EQ(outer.top, 60);
        CHECK_EQ(outer.right - outer.left, 800);
        CHECK_EQ(outer.bottom - outer.top, 600);
        const RECT client = ScreenClient(window);
        std::printf("    client at (%ld, %ld), %ld x %ld\n", long(client.left - outer.left),
                    long(client.top - outer.top), long(client.right - client.left),
                    long(client.bottom - client.top));
        CHECK_EQ(client.left - outer.left, f.left);
        CHECK_EQ(client.top - outer.top, f.top);
        CHECK_EQ(outer.right - client.right, f.right);
        CHECK_EQ(outer.bottom - client.bottom, f.bottom);
        // AdjustWindowRectEx turns the client area back into the window.
        RECT adjusted = client;
        CHECK(AdjustWindowRectEx(&adjusted, f.style, FALSE, 0));
        CHECK(EqualRect(&adjusted, &outer));
        DestroyWindow(window);
    }
}

void ChildrenArePlacedInTheParentsClientArea() {
    HWND parent =
        CreateWindowExA(0, "ConformanceFrame", "parent", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100,
                        100, 300, 200, nullptr, nullptr, conformance::Instance(), nullptr);
    HWND child = CreateWindowExA(0, "ConformanceFrame", "child", WS_CHILD | WS_VISIBLE, 10, 20, 50,
                                 40, parent, nullptr, conformance::Instance(), nullptr);
    CHECK(child != nullptr);
    const RECT parentClient = ScreenClient(parent);
    RECT outer{};
    GetWindowRect(child, &outer);
    CHECK_EQ(outer.left, parentClient.left + 10);
    CHECK_EQ(outer.top, parentClient.top + 20);
    POINT p{outer.left + 5, outer.top + 6};
    CHECK(ScreenToClient(child, &p));
    CHECK_EQ(p.x, 5);
    CHECK_EQ(p.y, 6);
    CHECK(GetParent(child) == parent);
    CHECK(IsChild(parent, child));
    // Moving the child keeps it relative to the parent's client area.
    CHECK(MoveWindow(child, 30, 5, 50, 40, FALSE));
    GetWindowRect(child, &outer);
    CHECK_EQ(outer.left, parentClient.left + 30);
    CHECK_EQ(outer.top, parentClient.top + 5);
    DestroyWindow(parent);
}

int sizes = 0; // WM_SIZE messages the frame windows were sent
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SIZE) ++sizes;
    return DefWindowProcA(window, message, wparam, lparam);
}

long ClientHeight(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r.bottom;
}

// A menu bar takes its height from the top of the client area; the outer
// rectangle stays, and AdjustWindowRectEx with bMenu describes the result.
void AMenuBarTakesItsHeightFromTheClientArea() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const int menu_height = GetSystemMetrics(SM_CYMENU);
    HMENU menu = CreateMenu();
    CHECK(AppendMenuA(menu, MF_STRING, 1, "&File"));
    HWND window = CreateWindowExA(0, "ConformanceFrame", "menu", style, 50, 60, 800, 600, nullptr,
                                  menu, conformance::Instance(), nullptr);
    CHECK(window != nullptr);
    CHECK(GetMenu(window) == menu);
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT client = ScreenClient(window);
    RECT bare{0, 0, 800, 600};
    AdjustWindowRectEx(&bare, style, FALSE, 0);
    const long frame_height = (bare.bottom - bare.top) - 600;
    std::printf("  SM_CYMENU %d; client with a menu at (%ld, %ld), %ld x %ld\n", menu_height,
                long(client.left - outer.left), long(client.top - outer.top),
                long(client.right - client.left), long(client.bottom - client.top));
    CHECK_EQ(outer.bottom - outer.top, 600);
    CHECK_EQ(client.bottom - client.top, 600 - frame_height - menu_height);
    CHECK_EQ(outer.bottom - client.bottom, GetSystemMetrics(SM_CYFIXEDFRAME));
    RECT adjusted = client;
    CHECK(AdjustWindowRectEx(&adjusted, style, TRUE, 0));
    CHECK(EqualRect(&adjusted, &outer));

    // Without the menu the client area has the band back, and is told so.
    sizes = 0;
    CHECK(SetMenu(window, nullptr));
    CHECK(GetMenu(window) == nullptr);
    CHECK_EQ(ClientHeight(window), 600 - frame_height);
    CHECK_EQ(sizes, 1);
    CHECK(IsMenu(menu)); // SetMenu gives the old menu back to the caller
    RECT still{};
    GetWindowRect(window, &still);
    CHECK(EqualRect(&still, &outer));
    sizes = 0;
    CHECK(SetMenu(window, menu));
    CHECK_EQ(ClientHeight(window), 600 - frame_height - menu_height);
    CHECK_EQ(sizes, 1);

    // The window takes its menu with it.
    DestroyWindow(window);
    CHECK(!IsMenu(menu));
}

} // namespace

int main() {
    if (!conformance::RegisterTestClass("ConformanceFrame", Plain)) return 1;
    EveryFrameMatchesItsMetrics();
    ChildrenArePlacedInTheParentsClientArea();
    AMenuBarTakesItsHeightFromTheClientArea();
    return conformance::Report("frame_metrics");
}
