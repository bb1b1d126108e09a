// Feeds arbitrary bytes to the cursor and icon file reader, directly and
// through LoadCursorFromFileA by file name. A crash, a sanitizer report, an
// image that is not what the reader claims, a disagreement between the two
// paths, or a cursor left alive after DestroyCursor is a finding.
#include <windows.h>
#include <win32/testing.h>

#include <cstdint>
#include <cstdlib>

#include "mem_file.h"
#include "user/cursor_file.h"

using qv::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Cursors made headless have no native side; the host starts once.
    setenv("QUORVEL_VIDEO", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qv::fuzz::MemFile file;
    qv::user::CursorImage image;
    const bool parsed = qv::user::ParseCursorFile(data, size, image);
    if (parsed) {
        const auto& im = image.image;
        Check(im.width > 0 && im.width <= 256 && im.height > 0 && im.height <= 256, "image size");
        Check(im.rgba.size() == size_t(im.width) * size_t(im.height) * 4, "pixel count");
        Check(image.hot_x >= 0 && image.hot_x < im.width && image.hot_y >= 0 &&
                  image.hot_y < im.height,
              "hot spot inside the image");
    }

    file.Set(data, size);
    HCURSOR cursor = LoadCursorFromFileA(file.path.c_str());
    Check(parsed == (cursor != nullptr), "file and memory reading agree");
    if (cursor) Check(DestroyCursor(cursor) != FALSE, "a loaded cursor can be destroyed");
    Check(qv::testing::CountLiveObjects().cursors == 0, "no cursor left alive");
    return 0;
}
