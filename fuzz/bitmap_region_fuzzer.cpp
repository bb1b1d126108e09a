// Runs the framework's picture path end to end on arbitrary bytes:
// LOADBMPFROMFILE, then BITMAPTOREGION with a key colour and tolerance from
// the input. A crash, a sanitizer report, a run-time error, a region
// outside the picture, or any object left alive once the caller has
// released what it was given is a finding.
//
// Input: key colour (4 bytes), tolerance (1 byte), then the BMP file.
#include <windows.h>
#include <win32/testing.h>

#include <cstdint>
#include <cstring>

#include "mem_file.h"
#include "quorvel.h"

using qv::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static qv::fuzz::MemFile file;
    const auto live = qv::testing::CountLiveObjects();
    uint32_t key;
    std::memcpy(&key, data, 4);
    key &= 0x7FFFFFFF; // a key with the top bit set is the caller's range error
    const uint8_t tolerance = data[4];
    file.Set(data + 5, size - 5);

    HPALETTE palette = nullptr;
    HBITMAP bitmap = quorvel::LOADBMPFROMFILE(file.path, palette);
    BITMAP bm{};
    if (bitmap) {
        Check(GetObjectA(bitmap, sizeof bm, &bm) == sizeof bm, "the bitmap describes itself");
        Check(palette != nullptr, "a loaded bitmap comes with a palette");
        DeleteObject(bitmap);
    }
    if (palette) DeleteObject(palette);

    HRGN region = quorvel::BITMAPTOREGION(file.path, key, tolerance);
    if (region) {
        Check(bitmap != nullptr, "a region only from a picture that loads");
        RECT box;
        Check(GetRgnBox(region, &box) != ERROR, "the region is a region");
        if (box.right > box.left)
            Check(box.left >= 0 && box.top >= 0 && box.right <= bm.bmWidth &&
                      box.bottom <= bm.bmHeight,
                  "the region lies inside the picture");
        DeleteObject(region);
    }
    Check(qv::testing::CountLiveObjects() == live, "nothing left alive");
    return 0;
}
