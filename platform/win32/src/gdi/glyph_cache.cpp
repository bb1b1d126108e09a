// Realising fonts (face, pixel size, Win32's metrics) and rasterising their
// glyphs with FreeType, once per font, size and character.
#include "gdi/glyph_cache.h"

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "common/cp1252.h"
#include "gdi/dc_table.h"
#include "gdi/objects.h"

namespace qv::gdi {

namespace {

// What makes two logical fonts draw alike: the face file and the fields of
// the LOGFONT that change the pixels.
struct Key {
    std::string path;
    int index = 0;
    LONG height = 0, weight = 0;
    bool italic = false, underline = false, strike = false;
    auto Tie() const { return std::tie(path, index, height, weight, italic, underline, strike); }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
};

// A program that creates fonts of ever new sizes must not keep them all:
// beyond this many, the realised fonts are dropped and realised again when
// used.
constexpr size_t kMaxRealized = 32;

std::map<Key, std::unique_ptr<RealizedFont>>& Realized() {
    static std::map<Key, std::unique_ptr<RealizedFont>> fonts;
    return fonts;
}

LONG Scaled(long units, int em, int units_per_em) {
    return LONG((int64_t(units) * em + units_per_em / 2) / units_per_em);
}

// The face's ascent and descent in font units, as Win32 takes them (the
// OS/2 table's Windows metrics when the face has them).
void VerticalUnits(FT_Face face, long& ascent, long& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
    if (ascent + descent <= 0) ascent = face->units_per_EM, descent = 0;
}

// The em in pixels for a LOGFONT height: negative is the em itself,
// positive the cell (ascent + descent), 0 a default cell of 16 pixels.
int EmPixels(FT_Face face, LONG height) {
    long ascent, descent;
    VerticalUnits(face, ascent, descent);
    int64_t em;
    if (height < 0)
        em = -int64_t(height);
    else
        em = (int64_t(height == 0 ? 16 : height) * face->units_per_EM + (ascent + descent) / 2) /
             (ascent + descent);
    return int(std::clamp<int64_t>(em, 1, kMaxEmPixels));
}

} // namespace

RealizedFont::RealizedFont(FT_Face face, const LOGFONTA& log, const FaceFile& file, int em)
    : face_(face), embolden_(log.lfWeight >= FW_SEMIBOLD && !file.bold),
      slant_(log.lfItalic && !file.italic) {
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(em));
    const int upem = face_->units_per_EM ? face_->units_per_EM : 2048;
    long ascent, descent;
    VerticalUnits(face_, ascent, descent);
    TEXTMETRICA& m = metrics_;
    m.tmAscent = Scaled(ascent, em, upem);
    m.tmDescent = Scaled(descent, em, upem);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - em);
    m.tmExternalLeading = 0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    m.tmAveCharWidth =
        os2 && os2->xAvgCharWidth > 0 ? Scaled(os2->xAvgCharWidth, em, upem) : GlyphOf('x').advance;
    m.tmMaxCharWidth = Scaled(face_->max_advance_width, em, upem) + (embolden_ ? 1 : 0);
    m.tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = log.lfItalic ? 1 : 0;
    m.tmUnderlined = log.lfUnderline ? 1 : 0;
    m.tmStruckOut = log.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH set means a variable pitch, as Win32 words it.
    m.tmPitchAndFamily =
        BYTE(TMPF_VECTOR | TMPF_TRUETYPE | (FT_IS_FIXED_WIDTH(face_) ? 0 : TMPF_FIXED_PITCH) |
             (log.lfPitchAndFamily & 0xF0));
    m.tmCharSet = ANSI_CHARSET;
}

RealizedFont::~RealizedFont() {
    FT_Done_Face(face_);
}

const Glyph& RealizedFont::GlyphOf(unsigned char ch) {
    std::unique_ptr<Glyph>& slot = glyphs_[ch];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    if (FT_Load_Char(face_, Cp1252ToCodePoint(ch), FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot gs = face_->glyph;
    if (embolden_) FT_GlyphSlot_Embolden(gs);
    if (slant_) FT_GlyphSlot_Oblique(gs);
    g.advance = int((gs->advance.x + 32) >> 6);
    if (FT_Render_Glyph(gs, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = gs->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* src = bm.pitch >= 0
                                       ? bm.buffer + size_t(y) * size_t(bm.pitch)
                                       : bm.buffer + size_t(g.rows - 1 - y) * size_t(-bm.pitch);
        uint8_t* dst = &g.coverage[size_t(y) * size_t(g.width)];
        for (int x = 0; x < g.width; ++x)
            dst[x] = uint8_t(levels == 255 ? src[x] : src[x] * 255 / levels);
    }
    return g;
}

RealizedFont* RealizeFont(HFONT font) {
    const Font* f = Fonts().Get(HandleValue(font));
    if (!f) return nullptr;
    FT_Library lib = FreeType();
    FaceFile file;
    if (!lib || !MatchFace(f->log, !f->stock, file)) return nullptr;

    Key key;
    key.path = file.path;
    key.index = file.index;
    key.height = f->log.lfHeight;
    key.weight = f->log.lfWeight;
    key.italic = f->log.lfItalic != 0;
    key.underline = f->log.lfUnderline != 0;
    key.strike = f->log.lfStrikeOut != 0;
    auto& realized = Realized();
    auto it = realized.find(key);
    if (it != realized.end()) return it->second.get();

    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0) return nullptr;
    if (realized.size() >= kMaxRealized) realized.clear();
    auto made = std::make_unique<RealizedFont>(face, f->log, file, EmPixels(face, key.height));
    return realized.emplace(key, std::move(made)).first->second.get();
}

RealizedFont* FontOfDC(HDC dc) {
    const DeviceContext* d = LookupDC(dc);
    if (!d) return nullptr;
    return RealizeFont(d->font ? d->font : static_cast<HFONT>(Stock(SYSTEM_FONT)));
}

} // namespace qv::gdi
