// Text in the GDI (fonts, measuring, drawing, Windows-1252 characters) and
// the user group's drawing calls built on it: FillRect, FrameRect, DrawEdge
// and DrawTextA, all drawn into a 32-bit memory DC and read back.
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include "no_fonts.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white 32-bit canvas in a memory DC, top row first.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        Clear();
        SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc_, TRANSPARENT);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    void Clear() {
        RECT all{0, 0, width_, height_};
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc_, &all, white);
    }
    COLORREF At(int x, int y) const {
        const uint32_t v = bits_[size_t(y) * size_t(width_) + size_t(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::vector<uint32_t> Pixels() const {
        return std::vector<uint32_t>(bits_, bits_ + size_t(width_) * size_t(height_));
    }
    // The box around every pixel that is not white; empty when none.
    RECT Ink() const {
        RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != kWhite) {
                    box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right > box.left ? box : RECT{};
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

SIZE Extent(HDC dc, const std::string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size));
    return size;
}

} // namespace

TEST(GdiText, ExtentGrowsWithTheStringAndIsWhereThePenGoes) {
    Canvas canvas(200, 40);
    HDC dc = canvas.dc();
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmHeight, 8);

    const SIZE a = Extent(dc, "Percorso"), ab = Extent(dc, "Percorso file");
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(ab.cx, a.cx);
    EXPECT_EQ(ab.cy, tm.tmHeight);
    EXPECT_EQ(Extent(dc, "").cx, 0);

    // Drawing the two halves one after the other, the second at the first's
    // extent, gives exactly the picture of the whole: the extent is the pen's
    // advance over the drawn glyphs.
    ASSERT_TRUE(TextOutA(dc, 5, 5, "Percorso file", 13));
    const std::vector<uint32_t> whole = canvas.Pixels();
    const RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 5 + ab.cx);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + ab.cy);
    canvas.Clear();
    ASSERT_TRUE(TextOutA(dc, 5, 5, "Percorso", 8));
    ASSERT_TRUE(TextOutA(dc, 5 + a.cx, 5, " file", 5));
    EXPECT_EQ(canvas.Pixels(), whole);
}

TEST(GdiText, TextColourAndOpaqueBackground) {
    Canvas canvas(100, 30);
    HDC dc = canvas.dc();
    EXPECT_EQ(SetTextColor(dc, RGB(200, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), kWhite);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    ASSERT_TRUE(TextOutA(dc, 0, 0, "H", 1));
    const SIZE h = Extent(dc, "H");
    bool red = false;
    for (int y = 0; y < h.cy; ++y)
        for (int x = 0; x < h.cx; ++x) {
            const COLORREF c = canvas.At(x, y);
            EXPECT_EQ(GetGValue(c), 0) << x << "," << y; // only red over blue
            red = red || c == RGB(200, 0, 0);
        }
    EXPECT_TRUE(red);
    EXPECT_EQ(canvas.At(h.cx, 0), kWhite); // the cell ends at the extent

    // ETO_OPAQUE fills its rectangle; ETO_CLIPPED keeps the glyphs inside it.
    canvas.Clear();
    SetBkMode(dc, TRANSPARENT);
    RECT box{10, 5, 14, 20};
    ASSERT_TRUE(ExtTextOutA(dc, 8, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "WWW", 3, nullptr));
    EXPECT_EQ(canvas.Ink().left, 10);
    EXPECT_EQ(canvas.Ink().right, 14);
    EXPECT_EQ(canvas.Ink().bottom, 20);
}

TEST(GdiText, Windows1252CharactersDrawTheirOwnGlyphs) {
    Canvas canvas(40, 30);
    HDC dc = canvas.dc();
    auto picture = [&](const char* text) {
        canvas.Clear();
        EXPECT_TRUE(TextOutA(dc, 4, 4, text, int(std::strlen(text))));
        return canvas.Pixels();
    };
    // 0x81 is undefined in Windows-1252: it draws the face's missing-glyph
    // box. The others are real characters (the euro sign, S caron, oe, Y
    // diaeresis, e grave, e acute): read as Latin-1 the first four would be
    // C1 controls and draw that box too.
    const std::vector<uint32_t> missing = picture("\x81");
    for (const char* c : {"\x80", "\x8A", "\x9C", "\x9F", "\xE8", "\xE9", "\xFF"}) {
        const std::vector<uint32_t> drawn = picture(c);
        EXPECT_NE(drawn, missing) << int(static_cast<unsigned char>(c[0]));
        EXPECT_NE(canvas.Ink().right, 0) << int(static_cast<unsigned char>(c[0]));
    }
    EXPECT_NE(picture("\xE8"), picture("e"));
    EXPECT_NE(picture("\xE8"), picture("\xE9"));
}

TEST(GdiText, DrawTextAlignsMeasuresAndEndsWithAnEllipsis) {
    Canvas canvas(200, 40);
    HDC dc = canvas.dc();
    const std::string text = "Percorso file molto lungo, troppo per la sua parte";
    const SIZE full = Extent(dc, text);

    // DT_CALCRECT measures and draws nothing.
    RECT calc{10, 10, 10, 10};
    const int height = DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, full.cy);
    EXPECT_EQ(calc.right - calc.left, full.cx);
    EXPECT_EQ(calc.bottom - calc.top, full.cy);
    EXPECT_EQ(canvas.Ink().right, 0);

    // A rectangle too narrow: the text ends with "..." and stays inside.
    RECT part{20, 4, 120, 30};
    ASSERT_GT(full.cx, part.right - part.left);
    DrawTextA(dc, text.c_str(), -1, &part,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    const RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, part.left);
    EXPECT_LE(ink.right, part.right);
    EXPECT_GT(ink.right, part.right - Extent(dc, "...").cx - 8); // filled up to the end
    // Vertically centred: as much room above the cell as below it.
    EXPECT_NEAR(ink.top - part.top, part.bottom - ink.bottom, full.cy);

    // Centred and right-aligned text sit where their extent says.
    const SIZE word = Extent(dc, "Centro");
    for (UINT align : {UINT(DT_CENTER), UINT(DT_RIGHT)}) {
        canvas.Clear();
        RECT r{0, 0, 200, 40};
        DrawTextA(dc, "Centro", -1, &r, align | DT_SINGLELINE);
        const LONG left = align == DT_CENTER ? (200 - word.cx) / 2 : 200 - word.cx;
        EXPECT_GE(canvas.Ink().left, left) << align;
        EXPECT_LE(canvas.Ink().right, left + word.cx) << align;
    }

    // Without DT_NOPREFIX "&&" is one '&' and "&F" underlines F.
    RECT r{0, 0, 200, 40};
    EXPECT_EQ(DrawTextA(dc, "A&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE), full.cy);
    EXPECT_EQ(r.right, Extent(dc, "A&B").cx);
}

TEST(GdiText, FontsOfAnyHeightAndTheirLiveCount) {
    Canvas canvas(64, 64);
    HDC dc = canvas.dc();
    const auto before = qv::testing::CountLiveObjects();
    TEXTMETRICA small{}, large{};
    for (LONG height : {LONG(0), LONG(-11), LONG(11), LONG(-1), LONG(100000), LONG(-100000),
                        LONG(INT32_MIN), LONG(INT32_MAX)}) {
        HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, TRUE, TRUE, TRUE, ANSI_CHARSET, 0, 0, 0,
                                 0, "a face no one has");
        ASSERT_NE(font, nullptr) << height;
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm)) << height;
        EXPECT_GT(tm.tmHeight, 0) << height;
        EXPECT_LE(tm.tmHeight, 1000) << height; // huge heights are drawn at a bounded size
        EXPECT_TRUE(tm.tmItalic && tm.tmUnderlined && tm.tmStruckOut);
        EXPECT_TRUE(TextOutA(dc, -20, -30, "Wg\xE8", 3)) << height;
        if (height == -11) small = tm;
        if (height == 100000) large = tm;
        SelectObject(dc, old);
        EXPECT_FALSE(DeleteObject(nullptr));
        EXPECT_TRUE(DeleteObject(font));
    }
    EXPECT_GT(large.tmHeight, small.tmHeight);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);

    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    qv::testing::FailCall("CreateFontIndirectA");
    EXPECT_EQ(CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), nullptr);
    qv::testing::ClearFailures();
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

TEST(GdiText, BadArgumentsAndDCsWithoutPixels) {
    Canvas canvas(16, 16);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "abc", 3, nullptr));
    EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 2));
    EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "ab", -2));
    EXPECT_EQ(DrawTextA(canvas.dc(), nullptr, 2, nullptr, 0), 0);

    // A stale DC fails every call; the screen's DC has no pixels to keep.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(TextOutA(gone, 0, 0, "ab", 2));
    EXPECT_FALSE(GetTextExtentPoint32A(gone, "ab", 2, &size));
    EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(gone, OPAQUE), 0);
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(FillRect(gone, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(TextOutA(screen, 0, 0, "ab", 2));
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "ab", 2, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(SetBkMode(screen, 3), 0); // neither TRANSPARENT nor OPAQUE
    ReleaseDC(nullptr, screen);

    // 64 KiB of text into a small rectangle: clipped, nothing drawn outside.
    std::string text(65536, 'W');
    RECT part{2, 2, 12, 12};
    EXPECT_GT(DrawTextA(canvas.dc(), text.c_str(), int(text.size()), &part,
                        DT_SINGLELINE | DT_END_ELLIPSIS),
              0);
    const RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 12);
}

TEST(UserDrawing, FillFrameAndTheRaisedAndSunkenEdges) {
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    RECT r{2, 2, 12, 10};
    // A system colour index + 1 stands for a brush; a hollow brush paints
    // nothing and still succeeds.
    EXPECT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(12, 10), kWhite);
    EXPECT_TRUE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(canvas.At(2, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(11, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(3, 3), GetSysColor(COLOR_BTNFACE));

    // The rings of each edge, outside in: top-left colour and bottom-right
    // colour of the outer ring, then of the inner ring.
    struct Case {
        UINT edge;
        int outer_tl, outer_br, inner_tl, inner_br;
    };
    const Case cases[] = {
        {EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1, -1},
        {BDR_RAISEDINNER, -1, -1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        RECT e{2, 2, 12, 12};
        ASSERT_TRUE(DrawEdge(dc, &e, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE));
        const int rings = (c.outer_tl >= 0) + (c.inner_tl >= 0);
        EXPECT_EQ(e.left, 2 + rings);
        EXPECT_EQ(e.bottom, 12 - rings);
        int at = 2;
        for (auto [tl, br] :
             {std::pair{c.outer_tl, c.outer_br}, std::pair{c.inner_tl, c.inner_br}}) {
            if (tl < 0) continue;
            EXPECT_EQ(canvas.At(at, 6), GetSysColor(tl)) << c.edge;      // left
            EXPECT_EQ(canvas.At(6, at), GetSysColor(tl)) << c.edge;      // top
            EXPECT_EQ(canvas.At(13 - at, 6), GetSysColor(br)) << c.edge; // right
            EXPECT_EQ(canvas.At(6, 13 - at), GetSysColor(br)) << c.edge; // bottom
            ++at;
        }
        EXPECT_EQ(canvas.At(6, 6), GetSysColor(COLOR_BTNFACE)) << c.edge; // BF_MIDDLE
        EXPECT_EQ(canvas.At(13, 6), kWhite) << c.edge;
    }
}

// Before anything starts fontconfig, it is pointed at a configuration
// with no fonts: text calls fail and say so, drawing calls still draw.
TEST(GdiText, WithoutAnyFontTextCallsFailCleanly) {
    ASSERT_TRUE(qvtest::HideAllFonts());

    Canvas canvas(40, 20);
    SIZE size{};
    TEXTMETRICA tm{};
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "ab", 2, &size));
    EXPECT_FALSE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "ab", 2));
    RECT r{0, 0, 40, 20};
    EXPECT_EQ(DrawTextA(canvas.dc(), "ab", 2, &r, DT_SINGLELINE), 0);
    EXPECT_EQ(canvas.Ink().right, 0);
    EXPECT_TRUE(DrawEdge(canvas.dc(), &r, EDGE_SUNKEN, BF_RECT));
    EXPECT_NE(canvas.Ink().right, 0);
}
