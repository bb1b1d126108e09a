// Builds two regions from arbitrary RGNDATA (optionally through a scaling
// transform), combines them in every mode, in place and into a third
// region, and takes every result through GetRegionData and back. A crash,
// a sanitizer report, an in-place result that differs from the out-of-place
// one, a point whose membership contradicts the mode, or a round trip that
// changes the region is a finding.
//
// Input: flags (bit 7: use the transform), six floats of XFORM, a 16-bit
// length of the first RGNDATA, the first RGNDATA, the second.
#include <windows.h>
#include <win32/testing.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "mem_file.h"

using qv::fuzz::Check;

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    bool Take(void* out, size_t n) {
        if (size < n) return false;
        std::memcpy(out, data, n);
        data += n, size -= n;
        return true;
    }
};

// The RGNDATA bytes in an aligned buffer, as a caller would hold them.
HRGN FromBytes(const XFORM* xform, const uint8_t* bytes, size_t n) {
    std::vector<uint64_t> aligned((n + 7) / 8 + 1);
    if (n) std::memcpy(aligned.data(), bytes, n);
    return ExtCreateRegion(xform, DWORD(n), reinterpret_cast<const RGNDATA*>(aligned.data()));
}

// GetRegionData and ExtCreateRegion from its output give the same region.
void CheckRoundTrip(HRGN rgn) {
    DWORD need = GetRegionData(rgn, 0, nullptr);
    Check(need >= sizeof(RGNDATAHEADER), "GetRegionData gives the size it needs");
    std::vector<uint64_t> buffer(need / 8 + 1);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    Check(GetRegionData(rgn, need, data) == need, "GetRegionData fills what it asked for");
    Check(GetRegionData(rgn, need - 1, data) == 0, "a short buffer is refused");
    RECT box;
    int type = GetRgnBox(rgn, &box);
    Check(type == (data->rdh.nCount == 0   ? NULLREGION
                   : data->rdh.nCount == 1 ? SIMPLEREGION
                                           : COMPLEXREGION),
          "GetRgnBox's type matches the rectangle count");
    Check(std::memcmp(&box, &data->rdh.rcBound, sizeof box) == 0, "bounds agree");
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        Check(r.left < r.right && r.top < r.bottom, "rectangles are not empty");
        Check(r.left >= box.left && r.right <= box.right && r.top >= box.top &&
                  r.bottom <= box.bottom,
              "rectangles lie inside the bounds");
        if (i > 0) {
            const RECT& p = rects[i - 1];
            Check(p.top < r.top || (p.top == r.top && p.bottom == r.bottom && p.right < r.left),
                  "bands top to bottom, rectangles left to right, never touching");
        }
    }
    HRGN copy = ExtCreateRegion(nullptr, need, data);
    Check(copy != nullptr, "GetRegionData's output is accepted");
    Check(EqualRgn(rgn, copy) == TRUE, "round trip keeps the region");
    DeleteObject(copy);
}

bool Expected(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return a;
    }
}

// Points at and beside every rectangle corner of both inputs.
std::vector<POINT> Probes(HRGN a, HRGN b) {
    std::vector<POINT> points;
    for (HRGN r : {a, b}) {
        DWORD need = GetRegionData(r, 0, nullptr);
        std::vector<uint64_t> buffer(need / 8 + 1);
        auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
        if (GetRegionData(r, need, data) != need) continue;
        const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD i = 0; i < data->rdh.nCount && points.size() < 256; ++i)
            for (LONG x : {rects[i].left - 1, rects[i].left, rects[i].right - 1, rects[i].right})
                for (LONG y :
                     {rects[i].top - 1, rects[i].top, rects[i].bottom - 1, rects[i].bottom})
                    points.push_back(POINT{x, y});
    }
    return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto live = qv::testing::CountLiveObjects();
    Input in{data, size};
    uint8_t flags = 0;
    XFORM xform{};
    uint16_t first = 0;
    if (!in.Take(&flags, 1) || !in.Take(&xform, sizeof xform) || !in.Take(&first, 2)) return 0;
    const size_t a_size = first <= in.size ? first : in.size;
    const XFORM* x = (flags & 0x80) ? &xform : nullptr;
    HRGN a = FromBytes(x, in.data, a_size);
    HRGN b = FromBytes(nullptr, in.data + a_size, in.size - a_size);
    if (a && b) {
        CheckRoundTrip(a);
        CheckRoundTrip(b);
        const std::vector<POINT> probes = Probes(a, b);
        for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
            HRGN out = CreateRectRgn(0, 0, 0, 0);
            HRGN in_place = CreateRectRgn(0, 0, 0, 0);
            Check(CombineRgn(in_place, a, nullptr, RGN_COPY) != ERROR, "copy");
            int type = CombineRgn(out, a, b, mode);
            Check(type != ERROR, "combining two regions succeeds");
            Check(CombineRgn(in_place, in_place, b, mode) == type, "in place gives the same type");
            Check(EqualRgn(out, in_place) == TRUE, "in place gives the same region");
            for (const POINT& p : probes)
                Check(bool(PtInRegion(out, p.x, p.y)) ==
                          Expected(mode, PtInRegion(a, p.x, p.y), PtInRegion(b, p.x, p.y)),
                      "a point's membership follows the mode");
            CheckRoundTrip(out);
            DeleteObject(out);
            DeleteObject(in_place);
        }
    }
    if (a) DeleteObject(a);
    if (b) DeleteObject(b);
    Check(qv::testing::CountLiveObjects() == live, "no region left alive");
    return 0;
}
