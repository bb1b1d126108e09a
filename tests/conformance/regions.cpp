// Regions: combining, their rectangles as GetRegionData lists them (bands
// from top to bottom, rectangles left to right), and rebuilding one from
// that data.
#include "conformance.h"

#include <vector>

namespace {

// Asks GetRegionData for the needed size with a null buffer, then fetches into a buffer of exactly
// that size. Returns the rectangles in the order the data lists them, and fills `bound` from the
// header when one is passed. If the size is smaller than a header, the failed check is recorded
// and an empty vector comes back.
std::vector<RECT> Rects(HRGN region, RECT* bound = nullptr) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<RECT> rects;
    CHECK(size >= sizeof(RGNDATAHEADER));
    if (size < sizeof(RGNDATAHEADER)) return rects;
    std::vector<char> buffer(size);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
    CHECK_EQ(GetRegionData(region, size, data), size);
    CHECK_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
    CHECK_EQ(data->rdh.iType, RDH_RECTANGLES);
    // The data is a header followed by nCount RECTs of four LONGs each. For the three-band union
    // below, that is the header size plus 3 * 16 bytes.
    CHECK_EQ(size, sizeof(RGNDATAHEADER) + data->rdh.nCount * sizeof(RECT));
    const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
    rects.assign(r, r + data->rdh.nCount);
    if (bound) *bound = data->rdh.rcBound;
    // Too small a buffer is refused.
    CHECK_EQ(GetRegionData(region, size - 1, data), 0);
    return rects;
}

bool Same(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

void CombiningGivesBandsAndTheRightKind() {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // Two overlapping squares split into three bands. In y 0..5 only a covers, giving [0,10). In y
    // 5..10 both cover and merge into [0,15). In y 10..15 only b covers, giving [5,15).
    CHECK_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    RECT bound{};
    const std::vector<RECT> rects = Rects(out, &bound);
    CHECK_EQ(rects.size(), 3);
    if (rects.size() == 3) {
        CHECK(Same(rects[0], 0, 0, 10, 5));
        CHECK(Same(rects[1], 0, 5, 15, 10));
        CHECK(Same(rects[2], 5, 10, 15, 15));
    }
    // The header's rcBound must equal what GetRgnBox reports.
    CHECK(Same(bound, 0, 0, 15, 15));
    RECT box{};
    CHECK_EQ(GetRgnBox(out, &box), COMPLEXREGION);
    CHECK(Same(box, 0, 0, 15, 15));
    CHECK(PtInRegion(out, 12, 12));
    CHECK(!PtInRegion(out, 12, 2));
    CHECK(!PtInRegion(out, 15, 12)); // right and bottom edges are outside

    CHECK_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
    CHECK_EQ(GetRgnBox(out, &box), SIMPLEREGION);
    CHECK(Same(box, 5, 5, 10, 10));
    // a minus b leaves an L shape: [0,10) over y 0..5, then [0,5) over y 5..10. Two rectangles
    // make it complex.
    CHECK_EQ(CombineRgn(out, a, b, RGN_DIFF), COMPLEXREGION);
    CHECK_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    // An empty region still yields a valid header, with nCount of zero.
    CHECK_EQ(Rects(out).size(), 0);
    // RGN_COPY reads only the first source, so the second may be null.
    CHECK_EQ(CombineRgn(out, a, nullptr, RGN_COPY), SIMPLEREGION);
    CHECK(EqualRgn(out, a));
    // (0,0,10,10) moved by (3,4) gives (3,4,13,14).
    CHECK_EQ(OffsetRgn(out, 3, 4), SIMPLEREGION);
    CHECK_EQ(GetRgnBox(out, &box), SIMPLEREGION);
    CHECK(Same(box, 3, 4, 13, 14));
    // An empty rectangle makes an empty region.
    HRGN empty = CreateRectRgn(5, 5, 5, 9);
    CHECK_EQ(GetRgnBox(empty, &box), NULLREGION);
    DeleteObject(empty);
    DeleteObject(a), DeleteObject(b), DeleteObject(out);
}

// a and b share the band y 0..2 with a gap from 4 to 6, so they stay two rectangles, listed left
// to right. c alone forms the band below.
void RegionDataRebuildsTheRegion() {
    HRGN a = CreateRectRgn(0, 0, 4, 2), b = CreateRectRgn(6, 0, 9, 2),
         c = CreateRectRgn(2, 2, 7, 5);
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(all, a, b, RGN_OR);
    // The destination is also a source here.
    CombineRgn(all, all, c, RGN_OR);
    const DWORD size = GetRegionData(all, 0, nullptr);
    std::vector<char> buffer(size);
    GetRegionData(all, size, reinterpret_cast<RGNDATA*>(buffer.data()));
    // With no transform, the data is taken as is, so the copy must match `all` rectangle for
    // rectangle.
    HRGN copy = ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(buffer.data()));
    CHECK(copy != nullptr);
    CHECK(EqualRgn(copy, all));
    const std::vector<RECT> rects = Rects(copy);
    CHECK_EQ(rects.size(), 3);
    if (rects.size() == 3) {
        CHECK(Same(rects[0], 0, 0, 4, 2));
        CHECK(Same(rects[1], 6, 0, 9, 2));
        CHECK(Same(rects[2], 2, 2, 7, 5));
    }
    DeleteObject(a), DeleteObject(b), DeleteObject(c), DeleteObject(all), DeleteObject(copy);
}

} // namespace

int main() {
    CombiningGivesBandsAndTheRightKind();
    RegionDataRebuildsTheRegion();
    // The exit status is the failure count, capped at 125.
    return conformance::Report("regions");
}
