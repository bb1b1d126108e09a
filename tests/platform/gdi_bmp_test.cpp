// Loading BMP files as DIB sections (LoadImageA), describing them
// (GetObjectA), the object table's lifetime rules, stock objects and brushes.
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits of v little-endian at byte offset at, low byte first, so Put16(b, 18, 5)
// stores 05 00. The buffer must already reach at + 1, because nothing grows it.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Writes v as four little-endian bytes starting at at, lowest byte first, so 0x12345678 becomes 78
// 56 34 12. The caller must have sized the buffer to reach at + 3.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// One BMP file made in the test: the picture's raw pixel values are a
// function of (x, y), so the expected memory can be computed independently.
struct BmpLayout {
    // Byte size of the info header written at file offset 14. MakeBmp treats 12 as the core
    // header, with 16-bit size fields and 3-byte table entries. Every other value gets 32-bit
    // fields from offset 18 and 4-byte table entries.
    uint32_t header = 40; // 12, 40, 108, 124
    int bpp = 24;
    uint32_t compression = BI_RGB;
    // Stores the picture's top row first and writes the height negated. The core branch of MakeBmp
    // writes the height unsigned, so this flag only makes sense for non-12 headers.
    bool top_down = false;
    int width = 5, height = 3;
    // Red, green and blue masks, written only when compression is BI_BITFIELDS. For a 40-byte
    // header they are 12 extra bytes after it; larger headers hold them inside, at offset 54.
    uint32_t masks[3] = {0, 0, 0};
    // Zero means the table is full size, 1 << bpp entries; any other value is the exact number of
    // entries written.
    uint32_t colors_used = 0;
};

// Mixes x and y by multiplication so neighbouring pixels differ, then keeps only the low bpp bits.
// The mask (1 << bpp) - 1 is skipped at 32 bits because shifting by 32 is undefined. At 8 bpp
// every value is a valid index into a full 256-entry table.
uint32_t RawPixel(int bpp, int x, int y) {
    uint32_t v = uint32_t(x * 7 + y * 13 + 1) * 2654435761u;
    return bpp >= 32 ? v : v & ((1u << bpp) - 1);
}

// Bits per row rounded up to a multiple of 32, expressed in bytes. Width 5 at 24 bpp gives (120 +
// 31) / 32 * 4 = 16 bytes; width 5 at 1 bpp gives (5 + 31) / 32 * 4 = 4 bytes.
size_t StrideOf(int width, int bpp) {
    return (size_t(width) * bpp + 31) / 32 * 4;
}

// The pixel rows bottom row first, each padded with zeros to 4 bytes.
Bytes BottomUpRows(const BmpLayout& s) {
    size_t stride = StrideOf(s.width, s.bpp);
    Bytes rows(stride * s.height, 0);
    for (int r = 0; r < s.height; ++r) {
        int y = s.height - 1 - r; // picture row shown by stored row r
        uint8_t* row = rows.data() + r * stride;
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = RawPixel(s.bpp, x, y);
            // Sub-byte depths pack the leftmost pixel into the highest bits. At 4 bpp, per is 2: x
            // = 0 shifts by 4, x = 1 by 0, and x = 2 moves on to byte 1.
            if (s.bpp < 8) {
                int per = 8 / s.bpp;
                int shift = 8 - s.bpp * (x % per + 1);
                // OR rather than assign, because several pixels share one byte and the row starts
                // zero-filled.
                row[x / per] |= uint8_t(v << shift);
            } else {
                // Multi-byte pixels are stored low byte first, so a 24-bit value keeps only its
                // low three bytes.
                for (int i = 0; i < s.bpp / 8; ++i)
                    row[x * (s.bpp / 8) + i] = uint8_t(v >> (8 * i));
            }
        }
    }
    return rows;
}

// Depths above 8 bits have no table. Otherwise the count is colors_used when it is set, else the
// full table, so 4 bpp gives 16 and info8_partial_table gives 20.
size_t TableEntries(const BmpLayout& s) {
    if (s.bpp > 8) return 0;
    return s.colors_used ? s.colors_used : size_t(1) << s.bpp;
}

// Colours are a pure function of the index, so the table read back can be checked without keeping
// the file. The uint8_t casts wrap, so i = 24 gives a red of 264 truncated to 8. The reserved byte
// is 0.
RGBQUAD TableEntry(size_t i) {
    return RGBQUAD{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 11), 0};
}

// Lays out the 14-byte file header, the info header, optional separate masks, the colour table and
// the pixel rows in that order. off is where the pixels begin: info8 gives 14 + 40 + 1024 = 1078
// and core8 gives 14 + 12 + 768 = 794.
Bytes MakeBmp(const BmpLayout& s) {
    const size_t entry = s.header == 12 ? 3 : 4;
    // Only a 40-byte header needs the 12 mask bytes counted separately; the 108- and 124-byte
    // headers already cover offsets 54 to 65.
    const size_t masks = (s.header == 40 && s.compression == BI_BITFIELDS) ? 12 : 0;
    const size_t table = TableEntries(s) * entry;
    const size_t off = 14 + s.header + masks + table;
    Bytes rows = BottomUpRows(s);
    // Reversing the bottom-up rows means stored row r shows picture row r, which matches the
    // negative height written below.
    if (s.top_down) {
        size_t stride = StrideOf(s.width, s.bpp);
        Bytes flipped(rows.size());
        for (int r = 0; r < s.height; ++r)
            std::memcpy(&flipped[r * stride], &rows[(s.height - 1 - r) * stride], stride);
        rows = flipped;
    }
    Bytes b(off + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    // Offset 2 holds the whole file size and offset 10 the pixel offset. The header's own size
    // goes at 14, so the loader can tell the layouts apart.
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(off));
    Put32(b, 14, s.header);
    // The core header has only 16-bit width, height, planes and bit count, and no compression
    // field, so top_down and masks have no effect here.
    if (s.header == 12) {
        Put16(b, 18, uint32_t(s.width));
        Put16(b, 20, uint32_t(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, uint32_t(s.bpp));
    } else {
        Put32(b, 18, uint32_t(s.width));
        // A negative height marks top-down rows; the height field stays positive otherwise.
        Put32(b, 22, uint32_t(s.top_down ? -s.height : s.height));
        Put16(b, 26, 1);
        Put16(b, 28, uint32_t(s.bpp));
        Put32(b, 30, s.compression);
        // Offset 34 gets the byte count of the rows and offset 46 the table size. The other fields
        // stay zero from the vector's initialisation.
        Put32(b, 34, uint32_t(rows.size()));
        Put32(b, 46, s.colors_used);
        // Offset 54 lies directly after a 40-byte header, in the bytes reserved for masks. It is
        // also where the 108- and 124-byte headers keep their own masks, so one write serves every
        // layout.
        if (s.compression == BI_BITFIELDS)
            for (int i = 0; i < 3; ++i)
                Put32(b, 54 + 4 * i, s.masks[i]);
    }
    // Entries are stored blue, green, red. With 4-byte entries the fourth byte is left at its
    // initial zero.
    for (size_t i = 0; i < TableEntries(s); ++i) {
        RGBQUAD q = TableEntry(i);
        uint8_t* e = &b[14 + s.header + masks + i * entry];
        e[0] = q.rgbBlue, e[1] = q.rgbGreen, e[2] = q.rgbRed;
    }
    std::memcpy(&b[off], rows.data(), rows.size());
    return b;
}

// Writes BMP files to the temp directory and removes every one written, in TearDown, after each
// test.
class BmpFiles : public ::testing::Test {
  protected:
    // The process id in the name keeps concurrent test processes from sharing a file. Writing the
    // same name twice in one test overwrites the file and records the path a second time.
    std::string Write(const Bytes& bytes, const std::string& name = "picture.bmp") {
        auto path = std::filesystem::temp_directory_path() /
                    ("qv_gdi_bmp_" + std::to_string(::getpid()) + "_" + name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        files_.push_back(path);
        return path.string();
    }
    // Always asks to load from a file as a DIB section; extra is ORed in for flags such as
    // LR_LOADTRANSPARENT.
    static HBITMAP Load(const std::string& path, UINT extra = 0) {
        return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                               LR_LOADFROMFILE | LR_CREATEDIBSECTION | extra));
    }
    void TearDown() override {
        for (auto& f : files_)
            std::filesystem::remove(f);
    }
    std::vector<std::filesystem::path> files_;
};

// One parameter of BmpVariants: its name becomes the test's suffix through the lambda in
// INSTANTIATE_TEST_SUITE_P.
struct Variant {
    const char* name;
    BmpLayout layout;
};
// Cases print as their names in test listings.
void PrintTo(const Variant& c, std::ostream* os) {
    *os << c.name;
}

class BmpVariants : public BmpFiles, public ::testing::WithParamInterface<Variant> {};

// Each layout must load to a DIB section whose memory is bottom-up rows in the file's own depth,
// with masks and palette preserved, and deleting it must leave the live-object counts unchanged.
TEST_P(BmpVariants, LoadsAsBottomUpSectionInItsOwnFormat) {
    const BmpLayout& s = GetParam().layout;
    // The snapshot is taken before loading, so the final comparison proves DeleteObject freed
    // everything the load created.
    auto before = qv::testing::CountLiveObjects();
    HBITMAP bmp = Load(Write(MakeBmp(s)));
    ASSERT_NE(bmp, nullptr);

    DIBSECTION ds{};
    // Passing a DIBSECTION-sized buffer for a DIB section returns the full description, including
    // dsBmih and dsBitfields.
    ASSERT_EQ(GetObjectA(bmp, sizeof(ds), &ds), int(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmWidth, s.width);
    EXPECT_EQ(ds.dsBm.bmHeight, s.height);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, s.bpp);
    EXPECT_EQ(ds.dsBm.bmPlanes, 1);
    // The reported stride must match 4-byte padding: 16 bytes for the default 5-pixel-wide 24-bit
    // picture.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, LONG(StrideOf(s.width, s.bpp)));
    EXPECT_EQ(ds.dsBmih.biHeight, s.height); // bottom row first, also for top-down files
    EXPECT_EQ(ds.dsBmih.biBitCount, s.bpp);
    ASSERT_NE(ds.dsBm.bmBits, nullptr);

    Bytes expected = BottomUpRows(s);
    // Only stride * height bytes are compared. Top-down files are expected to be flipped on load,
    // so they match the same bottom-up rows.
    EXPECT_EQ(0, std::memcmp(ds.dsBm.bmBits, expected.data(), expected.size()));

    if (s.compression == BI_BITFIELDS) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ds.dsBitfields[i], s.masks[i]) << i;
    }
    // A 16-bit BI_RGB file carries no masks, and the loader is expected to report the 5-5-5 red
    // mask in the first bitfield.
    if (s.bpp == 16 && s.compression == BI_RGB) {
        EXPECT_EQ(ds.dsBitfields[0], 0x7C00u);
    }

    // GetDIBColorTable works through a DC, so the bitmap is selected into a memory DC. The old
    // object is restored before DeleteDC, so the bitmap is no longer selected when it is deleted
    // below.
    if (s.bpp <= 8) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bmp);
        RGBQUAD table[256] = {};
        UINT n = GetDIBColorTable(dc, 0, 256, table);
        // A partial table must come back at its declared length, for example 20 for
        // info8_partial_table rather than 256.
        EXPECT_EQ(n, TableEntries(s));
        for (UINT i = 0; i < n; ++i) {
            RGBQUAD e = TableEntry(i);
            EXPECT_EQ(table[i].rgbRed, e.rgbRed) << i;
            EXPECT_EQ(table[i].rgbGreen, e.rgbGreen) << i;
            EXPECT_EQ(table[i].rgbBlue, e.rgbBlue) << i;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
    }

    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

// Width and height stay at the BmpLayout defaults of 5 by 3, so every variant exercises row
// padding.
BmpLayout Layout(uint32_t header, int bpp, uint32_t compression = BI_RGB, bool top_down = false) {
    BmpLayout s;
    s.header = header;
    s.bpp = bpp;
    s.compression = compression;
    s.top_down = top_down;
    return s;
}
BmpLayout WithMasks(BmpLayout s, uint32_t r, uint32_t g, uint32_t b) {
    s.masks[0] = r, s.masks[1] = g, s.masks[2] = b;
    return s;
}
BmpLayout WithColorsUsed(BmpLayout s, uint32_t n) {
    s.colors_used = n;
    return s;
}

// Covers core, info, V4 and V5 headers across depths, with partial tables, bitfield masks and
// top-down rows. The lambda names each instance after its Variant.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpVariants,
    ::testing::Values(
        Variant{"core1", Layout(12, 1)}, Variant{"core4", Layout(12, 4)}, Variant{"core8", Layout(12, 8)},
        Variant{"core24", Layout(12, 24)}, Variant{"info1", Layout(40, 1)},
        Variant{"info4", Layout(40, 4)}, Variant{"info8", Layout(40, 8)},
        Variant{"info8_partial_table", WithColorsUsed(Layout(40, 8), 20)},
        Variant{"info16", Layout(40, 16)}, Variant{"info24", Layout(40, 24)},
        Variant{"info32", Layout(40, 32)},
        Variant{"info16_565", WithMasks(Layout(40, 16, BI_BITFIELDS), 0xF800, 0x07E0, 0x001F)},
        Variant{"info32_bgr",
                WithMasks(Layout(40, 32, BI_BITFIELDS), 0x000000FF, 0x0000FF00, 0x00FF0000)},
        Variant{"v4_24", Layout(108, 24)},
        Variant{"v4_16_565", WithMasks(Layout(108, 16, BI_BITFIELDS), 0xF800, 0x07E0, 0x001F)},
        Variant{"v5_32", Layout(124, 32)}, Variant{"v5_8", Layout(124, 8)},
        Variant{"topdown24", Layout(40, 24, BI_RGB, true)},
        Variant{"topdown4", Layout(40, 4, BI_RGB, true)},
        Variant{"topdown_v5_32",
                WithMasks(Layout(124, 32, BI_BITFIELDS, true), 0x00FF0000, 0x0000FF00, 0x000000FF)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpFiles, LoadTransparentReplacesOnlyTheFirstPixelsTableEntry) {
    BmpLayout s = Layout(40, 8);
    Bytes file = MakeBmp(s);
    // The 8-bit info file's table begins after the 14-byte file header and 40-byte info header,
    // and spans 256 four-byte entries. So the first pixel byte is at 1078: picture pixel (0,
    // height - 1), the first one stored bottom-up.
    const size_t table = 14 + 40;
    const uint8_t first = file[table + 256 * 4]; // index of the first stored pixel
    HBITMAP bmp = Load(Write(file), LR_LOADTRANSPARENT);
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RGBQUAD t[256];
    ASSERT_EQ(GetDIBColorTable(dc, 0, 256, t), 256u);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    for (int i = 0; i < 256; ++i) {
        // Only the entry that the first stored pixel indexes should take the window colour.
        // RGBQUAD's member order is blue, green, red.
        RGBQUAD want = i == first
                           ? RGBQUAD{GetBValue(window), GetGValue(window), GetRValue(window), 0}
                           : TableEntry(size_t(i));
        EXPECT_EQ(t[i].rgbRed, want.rgbRed) << i;
        EXPECT_EQ(t[i].rgbGreen, want.rgbGreen) << i;
        EXPECT_EQ(t[i].rgbBlue, want.rgbBlue) << i;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);

    // Without a colour table the flag changes nothing.
    BmpLayout d = Layout(40, 24);
    // A second file name keeps the first file separate. A 24-bit file has no table to patch, so
    // its pixels must match the unmodified rows.
    HBITMAP direct = Load(Write(MakeBmp(d), "direct.bmp"), LR_LOADTRANSPARENT);
    ASSERT_NE(direct, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(direct, sizeof(bm), &bm), int(sizeof(BITMAP)));
    Bytes expected = BottomUpRows(d);
    EXPECT_EQ(0, std::memcmp(bm.bmBits, expected.data(), expected.size()));
    DeleteObject(direct);
}

// A named edit applied to an otherwise valid 8-bit, 40-byte-header file.
struct Damage {
    const char* name;
    void (*apply)(Bytes&);
};
// Cases print as their names in test listings.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class MalformedBmp : public BmpFiles, public ::testing::WithParamInterface<Damage> {};

// Each damaged file must fail to load, and the live-object counts must be unchanged afterwards.
TEST_P(MalformedBmp, FailsWithNothingLeftBehind) {
    Bytes file = MakeBmp(Layout(40, 8));
    GetParam().apply(file);
    // Taken after the damage and before the load, so only objects left behind by the failed load
    // would change the counts.
    auto before = qv::testing::CountLiveObjects();
    EXPECT_EQ(Load(Write(file)), nullptr);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

// Offsets follow MakeBmp's 40-byte layout: 10 pixel offset, 18 width, 22 height, 26 planes, 28 bit
// count, 30 compression. shorter_than_headers cuts the file inside the info header, which ends at
// 54. pixels_huge asks for 40000 by 40000 bytes at 8 bpp, which is 1.6e9 bytes. rle4 also sets 4
// bits so the depth suits the compression.
INSTANTIATE_TEST_SUITE_P(
    Headers, MalformedBmp,
    ::testing::Values(
        Damage{"not_bm", [](Bytes& b) { b[1] = 'A'; }},
        Damage{"empty", [](Bytes& b) { b.clear(); }},
        Damage{"shorter_than_headers", [](Bytes& b) { b.resize(30); }},
        Damage{"header_size_64", [](Bytes& b) { Put32(b, 14, 64); }},
        Damage{"header_size_huge", [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0u); }},
        Damage{"width_zero", [](Bytes& b) { Put32(b, 18, 0); }},
        Damage{"width_negative", [](Bytes& b) { Put32(b, 18, uint32_t(-5)); }},
        Damage{"height_zero", [](Bytes& b) { Put32(b, 22, 0); }},
        Damage{"height_most_negative", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
        Damage{"width_huge", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }},
        Damage{"pixels_huge", [](Bytes& b) { Put32(b, 18, 40000), Put32(b, 22, 40000); }},
        Damage{"planes_two", [](Bytes& b) { Put16(b, 26, 2); }},
        Damage{"bits_zero", [](Bytes& b) { Put16(b, 28, 0); }},
        Damage{"bits_two", [](Bytes& b) { Put16(b, 28, 2); }},
        Damage{"bits_48", [](Bytes& b) { Put16(b, 28, 48); }},
        Damage{"rle8", [](Bytes& b) { Put32(b, 30, BI_RLE8); }},
        Damage{"rle4", [](Bytes& b) { Put16(b, 28, 4), Put32(b, 30, BI_RLE4); }},
        Damage{"jpeg", [](Bytes& b) { Put32(b, 30, BI_JPEG); }},
        Damage{"png", [](Bytes& b) { Put32(b, 30, BI_PNG); }},
        Damage{"bitfields_on_8_bits", [](Bytes& b) { Put32(b, 30, BI_BITFIELDS); }},
        Damage{"offset_past_end", [](Bytes& b) { Put32(b, 10, uint32_t(b.size() + 1)); }},
        Damage{"offset_huge", [](Bytes& b) { Put32(b, 10, 0xFFFFFFFFu); }},
        Damage{"offset_inside_header", [](Bytes& b) { Put32(b, 10, 20); }},
        Damage{"pixels_short", [](Bytes& b) { b.pop_back(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row is a red, green and blue mask for a 16-bit BI_BITFIELDS file, written after the 40-byte
// header.
TEST_F(BmpFiles, BadMasksAreRefused) {
    const uint32_t cases[][3] = {
        {0, 0x07E0, 0x001F},      // a channel without bits
        {0xF800, 0x0FE0, 0x001F}, // overlapping channels
        {0xF00F, 0x07E0, 0x0010}, // a mask that is not one run
        {0x1F0000, 0x07E0, 0x1F}, // beyond 16 bits
    };
    for (const auto& m : cases) {
        Bytes file = MakeBmp(WithMasks(Layout(40, 16, BI_BITFIELDS), m[0], m[1], m[2]));
        // Printing the masks in hex names the failing case.
        EXPECT_EQ(Load(Write(file)), nullptr) << std::hex << m[0] << " " << m[1] << " " << m[2];
    }
}

// Covers a missing file, a null name, no LR_LOADFROMFILE (so the name is taken as a resource), the
// icon type and a directory. The final load shows the same file succeeds without
// LR_CREATEDIBSECTION.
TEST_F(BmpFiles, LoadImageRefusesWhatItCannotLoad) {
    std::string good = Write(MakeBmp(Layout(40, 24)));
    EXPECT_EQ(LoadImageA(nullptr, "no such file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, good.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr); // a resource name
    EXPECT_EQ(LoadImageA(nullptr, good.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, std::filesystem::temp_directory_path().c_str(), IMAGE_BITMAP, 0,
                         0, LR_LOADFROMFILE),
              nullptr); // a directory
    HANDLE ok = LoadImageA(nullptr, good.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
}

// Shows what GetObjectA returns for each buffer size. Once the bitmap is deleted, its handle is
// dead to every call.
TEST_F(BmpFiles, GetObjectSizesAndStaleHandles) {
    HBITMAP bmp = Load(Write(MakeBmp(Layout(40, 24))));
    ASSERT_NE(bmp, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bmp, sizeof(BITMAP), &bm), int(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 5);
    // A buffer one byte short of BITMAP returns 0 rather than a partial description.
    EXPECT_EQ(GetObjectA(bmp, sizeof(BITMAP) - 1, &bm), 0);
    // A null buffer asks for the size needed, which for a DIB section is the full DIBSECTION.
    EXPECT_EQ(GetObjectA(bmp, 0, nullptr), int(sizeof(DIBSECTION)));
    EXPECT_EQ(GetObjectType(bmp), DWORD(OBJ_BITMAP));

    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(GetObjectA(bmp, sizeof(bm), &bm), 0);
    // A second delete fails, as do null and a made-up handle value.
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_EQ(GetObjectType(bmp), 0u);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345678))));
}

// Stock objects report their type. Deleting one returns TRUE, yet the object stays valid with its
// type unchanged.
TEST(GdiStock, StockObjectsAndBrushes) {
    struct {
        int index;
        DWORD type;
    } stock[] = {{WHITE_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},
                 {WHITE_PEN, OBJ_PEN},     {BLACK_PEN, OBJ_PEN},      {NULL_PEN, OBJ_PEN},
                 {SYSTEM_FONT, OBJ_FONT},  {DEFAULT_PALETTE, OBJ_PAL}};
    for (auto& s : stock) {
        HGDIOBJ h = GetStockObject(s.index);
        ASSERT_NE(h, nullptr) << s.index;
        EXPECT_EQ(GetObjectType(h), s.type) << s.index;
        EXPECT_TRUE(DeleteObject(h)) << s.index; // succeeds and changes nothing
        EXPECT_EQ(GetObjectType(h), s.type) << s.index;
    }
    // Out-of-range and unassigned indexes return null.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);

    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof(lb), &lb), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    WORD entries = 0;
    // A palette is described by a single WORD entry count, so GetObjectA writes 2 bytes.
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof(entries), &entries), 2);
    EXPECT_EQ(entries, 20);

    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(GetObjectA(face, sizeof(lb), &lb), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    // LR_LOADTRANSPARENT's expected colour in the earlier test comes from COLOR_WINDOW, and it is
    // asserted to be white here.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(face)); // needs no release, and survives one
    EXPECT_EQ(GetObjectType(face), DWORD(OBJ_BRUSH));
    // 99 is not a system colour index, so no brush is returned.
    EXPECT_EQ(GetSysColorBrush(99), nullptr);

    auto before = qv::testing::CountLiveObjects();
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 20));
    ASSERT_NE(red, nullptr);
    // Only the brush count may change while the brush is alive.
    EXPECT_EQ(qv::testing::CountLiveObjects().brushes, before.brushes + 1);
    ASSERT_EQ(GetObjectA(red, sizeof(lb), &lb), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(200, 10, 20));
    EXPECT_TRUE(DeleteObject(red));
    // The handle is gone after the first delete, so the second fails and the counts return to the
    // snapshot.
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

} // namespace
