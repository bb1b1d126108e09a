// HOVERBUTTONHANDLER: the window procedure of the "IMAGEBUTTON" class, a
// push button drawn from three pictures and shaped like the normal one.
//
// All of a button's state lives in properties of its window, so any number
// of buttons can exist at once. The class is registered with the main
// window class (window_register.cpp).
#include "quorvel/image.h"
#include "quorvel/window.h"

namespace quorvel {

namespace {

// The mode selects the picture shown: 1 normal, 2 hover, 3 pressed; a
// missing property reads as 0 (before creation, after destruction).
constexpr int32_t MODE_NONE = 0;
constexpr int32_t MODE_NORMAL = 1;
constexpr int32_t MODE_HOVER = 2;
constexpr int32_t MODE_PRESSED = 3;

// Pixels of this colour (red 255, green 0 or 1, blue 255) are cut away.
constexpr uint32_t SHAPE_KEY = 0xFF00FF;
constexpr uint8_t SHAPE_TOLERANCE = 1;

std::string PictureName(const char* letter) {
    return BMPTYPE + letter + ".BMP";
}

int32_t ModeOf(HWND WND) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(GetPropA(WND, HOVERMODE)));
}

void SetMode(HWND WND, int32_t MODE) {
    SetPropA(WND, HOVERMODE, reinterpret_cast<HANDLE>(static_cast<intptr_t>(MODE)));
}

// A memory surface holding the picture with its palette selected and
// realised; NULL (and nothing kept) when the picture cannot be loaded.
HDC LoadPictureSurface(const std::string& FILENAME, BITMAP& SIZE) {
    HPALETTE PAL = nullptr;
    HBITMAP PICTURE = LOADBMPFROMFILE(FILENAME, PAL);
    if (!PICTURE) return nullptr;
    HDC SURFACE = CreateCompatibleDC(nullptr);
    if (!SURFACE) {
        DeleteObject(PICTURE);
        if (PAL) DeleteObject(PAL);
        return nullptr;
    }
    GetObjectA(PICTURE, sizeof(SIZE), &SIZE);
    SelectObject(SURFACE, PICTURE);
    if (PAL) {
        SelectPalette(SURFACE, PAL, FALSE);
        RealizePalette(SURFACE);
    }
    return SURFACE;
}

// The surface goes first, so that the picture and the palette it held are
// no longer selected anywhere when they are deleted.
void ReleaseSurface(HDC SURFACE) {
    HGDIOBJ PICTURE = GetCurrentObject(SURFACE, OBJ_BITMAP);
    HGDIOBJ PAL = GetCurrentObject(SURFACE, OBJ_PAL);
    DeleteDC(SURFACE);
    DeleteObject(PICTURE);
    DeleteObject(PAL); // the default palette is a stock object, left alone
}

void ReleasePictureSurface(HWND WND, const char* PROPERTY) {
    if (HDC SURFACE = static_cast<HDC>(GetPropA(WND, PROPERTY))) ReleaseSurface(SURFACE);
    RemovePropA(WND, PROPERTY);
}

// Stores the surface in the property; a surface that cannot be stored is
// released at once rather than lost.
void KeepSurface(HWND WND, const char* PROPERTY, HDC SURFACE) {
    if (SURFACE && !SetPropA(WND, PROPERTY, SURFACE)) ReleaseSurface(SURFACE);
}

// The button keeps the position it was created at under a parent whose
// client area begins 3 right of and 19 below its outer corner.
void PlaceButton(HWND WND, int32_t WIDTH, int32_t HEIGHT) {
    RECT BUTTON{}, PARENT{};
    GetWindowRect(WND, &BUTTON);
    GetWindowRect(GetParent(WND), &PARENT);
    MoveWindow(WND, BUTTON.left - PARENT.left - 3, BUTTON.top - PARENT.top - 19, WIDTH, HEIGHT,
               FALSE);
}

void Create(HWND WND) {
    BITMAP NORMAL{};
    HDC SURFACE = LoadPictureSurface(PictureName("N"), NORMAL);
    RECT CREATED{};
    GetWindowRect(WND, &CREATED);
    // Without its normal picture the button keeps the size it was made with.
    if (SURFACE)
        PlaceButton(WND, NORMAL.bmWidth, NORMAL.bmHeight);
    else
        PlaceButton(WND, CREATED.right - CREATED.left, CREATED.bottom - CREATED.top);
    KeepSurface(WND, NORMALBMP, SURFACE);
    BITMAP IGNORED{};
    KeepSurface(WND, HOVERBMP, LoadPictureSurface(PictureName("H"), IGNORED));
    KeepSurface(WND, PRESSBMP, LoadPictureSurface(PictureName("P"), IGNORED));
    SetMode(WND, MODE_NORMAL);
    // A button without its normal picture has no shape either: it is hit
    // over its whole rectangle.
    if (!SURFACE) return;
    HRGN SHAPE = BITMAPTOREGION(PictureName("N"), SHAPE_KEY, SHAPE_TOLERANCE);
    if (!SHAPE) return;
    // A region the window did not take, or the property did not hold, is
    // still the button's to release.
    if (!SetWindowRgn(WND, SHAPE, FALSE)) DeleteObject(SHAPE);
    HRGN HIT = BITMAPTOREGION(PictureName("N"), SHAPE_KEY, SHAPE_TOLERANCE);
    if (HIT && !SetPropA(WND, BUTTONRGN, HIT)) DeleteObject(HIT);
}

void Destroy(HWND WND) {
    RemovePropA(WND, HOVERMODE);
    if (HRGN SHAPE = static_cast<HRGN>(GetPropA(WND, BUTTONRGN))) DeleteObject(SHAPE);
    RemovePropA(WND, BUTTONRGN);
    ReleasePictureSurface(WND, PRESSBMP);
    ReleasePictureSurface(WND, HOVERBMP);
    ReleasePictureSurface(WND, NORMALBMP);
}

// The surface of the mode's picture; the normal picture stands in for a
// hover or pressed picture that could not be loaded.
HDC SurfaceOfMode(HWND WND, int32_t MODE) {
    HDC SURFACE = nullptr;
    if (MODE == MODE_HOVER) SURFACE = static_cast<HDC>(GetPropA(WND, HOVERBMP));
    if (MODE == MODE_PRESSED) SURFACE = static_cast<HDC>(GetPropA(WND, PRESSBMP));
    if (!SURFACE && MODE != MODE_NONE) SURFACE = static_cast<HDC>(GetPropA(WND, NORMALBMP));
    return SURFACE;
}

// Painting always begins and ends, even with nothing to copy: a window left
// invalid would be sent WM_PAINT again at once, forever.
void Paint(HWND WND) {
    RECT BOUNDS{};
    GetWindowRect(WND, &BOUNDS);
    HDC SURFACE = SurfaceOfMode(WND, ModeOf(WND));
    PAINTSTRUCT PS;
    HDC TARGET = BeginPaint(WND, &PS);
    if (TARGET && SURFACE)
        BitBlt(TARGET, 0, 0, BOUNDS.right - BOUNDS.left, BOUNDS.bottom - BOUNDS.top, SURFACE, 0, 0,
               SRCCOPY);
    EndPaint(WND, &PS);
}

void Repaint(HWND WND) {
    InvalidateRect(WND, nullptr, FALSE);
}

void MouseMove(HWND WND, WPARAM KEYS, LPARAM POINT_) {
    // Unsigned halves: a captured point left of or above the button is far
    // outside its shape.
    const int32_t X = static_cast<int32_t>(POINT_ & 0xFFFF);
    const int32_t Y = static_cast<int32_t>((POINT_ >> 16) & 0xFFFF);
    HRGN SHAPE = static_cast<HRGN>(GetPropA(WND, BUTTONRGN));
    const int32_t MODE = ModeOf(WND);
    if (!SHAPE || MODE == MODE_NONE) return;
    if (PtInRegion(SHAPE, X, Y)) {
        if (MODE != MODE_NORMAL) return;
        SetMode(WND, (KEYS & (MK_LBUTTON | MK_RBUTTON)) == 0 ? MODE_HOVER : MODE_PRESSED);
        SetCapture(WND);
        Repaint(WND);
    } else {
        SetMode(WND, MODE_NORMAL);
        ReleaseCapture();
        Repaint(WND);
    }
}

void LeftButtonDown(HWND WND) {
    SetCapture(WND);
    SetMode(WND, MODE_PRESSED);
    Repaint(WND);
}

// Posted, not sent: the parent handles the click after this procedure has
// returned.
void LeftButtonUp(HWND WND) {
    if (ModeOf(WND) == MODE_PRESSED)
        PostMessageA(GetParent(WND), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(WND)), 0);
    SetMode(WND, MODE_NORMAL);
    ReleaseCapture();
    Repaint(WND);
}

} // namespace

LRESULT CALLBACK HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_) {
    switch (IMSG) {
    case WM_CREATE:
        Create(WND);
        return 0;
    case WM_DESTROY:
        Destroy(WND);
        return 0;
    case WM_PAINT:
        Paint(WND);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(WND, WPARAM_, LPARAM_);
        return 0;
    case WM_LBUTTONDOWN:
        LeftButtonDown(WND);
        return 0;
    case WM_LBUTTONUP:
        LeftButtonUp(WND);
        return 0;
    default:
        return DefWindowProcA(WND, IMSG, WPARAM_, LPARAM_);
    }
}

} // namespace quorvel
