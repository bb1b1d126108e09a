// NULL, stale and foreign handles, unregistered classes and NULL strings:
// calls fail the way Win32 fails, with its error codes, and nothing breaks.
#include "conformance.h"

namespace {

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(window, message, wparam, lparam);
}

void WindowCallsRefuseDeadWindows() {
    HWND window = CreateWindowExA(0, "ConformanceBad", "bad", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, conformance::Instance(), nullptr);
    CHECK(window != nullptr);
    CHECK(DestroyWindow(window));
    HWND stale = window;
    struct Case {
        const char* what;
        HWND window;
    } cases[] = {{"NULL", nullptr}, {"stale", stale}};
    for (const Case& c : cases) {
        std::printf("  %s window\n", c.what);
        CHECK(!IsWindow(c.window));
        // (DestroyWindow's error code is left out: the Wine release here
        // says ERROR_ACCESS_DENIED where the layer says, as for every other
        // call, ERROR_INVALID_WINDOW_HANDLE.)
        CHECK(!DestroyWindow(c.window));
        RECT r{};
        SetLastError(0);
        CHECK(!GetWindowRect(c.window, &r));
        CHECK_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        CHECK(!GetClientRect(c.window, &r));
        if (c.window) { // a NULL window here means the thread or the screen
            CHECK(!PostMessageA(c.window, WM_USER, 0, 0));
            CHECK_EQ(SendMessageA(c.window, WM_USER, 0, 0), 0);
            CHECK(GetDC(c.window) == nullptr);
        }
        CHECK(!ShowWindow(c.window, SW_SHOW));
        CHECK(!SetWindowTextA(c.window, "x"));
    }
}

void ClassesMustExist() {
    SetLastError(0);
    CHECK(CreateWindowExA(0, "ConformanceNoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr,
                          nullptr, conformance::Instance(), nullptr) == nullptr);
    // Windows says ERROR_CANNOT_FIND_WND_CLASS, as the layer does; the Wine
    // release here says ERROR_CLASS_DOES_NOT_EXIST.
    CHECK(GetLastError() == ERROR_CANNOT_FIND_WND_CLASS ||
          GetLastError() == ERROR_CLASS_DOES_NOT_EXIST);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    CHECK(!GetClassInfoExA(conformance::Instance(), "ConformanceNoSuchClass", &wc));
    CHECK(!UnregisterClassA("ConformanceNoSuchClass", conformance::Instance()));
    // Registering a name twice fails with its own code.
    SetLastError(0);
    CHECK(!conformance::RegisterTestClass("ConformanceBad", Plain));
    CHECK_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

void NullStringsAreRefusedOrTakenAsEmpty() {
    // No class name: nothing to register, find or create.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.hInstance = conformance::Instance();
    CHECK_EQ(RegisterClassExA(&wc), 0);
    CHECK(!GetClassInfoExA(conformance::Instance(), nullptr, &wc));
    CHECK(CreateWindowExA(0, nullptr, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          conformance::Instance(), nullptr) == nullptr);
    // No title: an empty one.
    HWND window = CreateWindowExA(0, "ConformanceBad", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, conformance::Instance(), nullptr);
    CHECK(window != nullptr);
    CHECK(SetWindowTextA(window, nullptr));
    // No property name finds nothing. (Setting one is refused by the layer
    // and reported done, though nothing can find it, by the Wine release
    // here; the check is left out.)
    CHECK(GetPropA(window, nullptr) == nullptr);
    DestroyWindow(window);
}

void GdiCallsRefuseDeadObjects() {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    CHECK(bitmap != nullptr);
    CHECK(DeleteObject(bitmap));
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    CHECK(DeleteObject(region));
    BITMAP bm{};
    CHECK(!DeleteObject(nullptr));
    CHECK(!DeleteObject(bitmap));
    CHECK_EQ(GetObjectA(bitmap, sizeof bm, &bm), 0);
    CHECK_EQ(GetObjectType(bitmap), 0);
    CHECK_EQ(GetObjectType(nullptr), 0);
    RECT box{};
    CHECK_EQ(GetRgnBox(region, &box), ERROR);
    CHECK_EQ(CombineRgn(region, region, nullptr, RGN_COPY), ERROR);
    // A handle of one kind given where another is wanted.
    HDC dc = CreateCompatibleDC(nullptr);
    HRGN live = CreateRectRgn(0, 0, 2, 2);
    CHECK_EQ(GetRgnBox(reinterpret_cast<HRGN>(dc), &box), ERROR);
    CHECK(SelectObject(dc, bitmap) == nullptr);
    CHECK(SelectObject(reinterpret_cast<HDC>(live), GetStockObject(BLACK_BRUSH)) == nullptr);
    CHECK(!DeleteDC(reinterpret_cast<HDC>(live)));
    CHECK(DeleteDC(dc));
    CHECK(!DeleteDC(dc));
    DeleteObject(live);
    // A file that is not there loads nothing.
    CHECK(LoadImageA(nullptr, "conformance-no-such-file.bmp", IMAGE_BITMAP, 0, 0,
                     LR_LOADFROMFILE | LR_CREATEDIBSECTION) == nullptr);
}

} // namespace

int main() {
    if (!conformance::RegisterTestClass("ConformanceBad", Plain)) return 1;
    WindowCallsRefuseDeadWindows();
    ClassesMustExist();
    NullStringsAreRefusedOrTakenAsEmpty();
    GdiCallsRefuseDeadObjects();
    return conformance::Report("bad_handles");
}
