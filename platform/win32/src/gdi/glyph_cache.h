// Realised fonts: a logical font's face opened at its pixel size, with the
// metrics Win32 reports for it and every glyph rasterised once, when first
// drawn or measured, then kept.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/font_match.h"

namespace qv::gdi {

// An anti-aliased glyph: coverage 0..255, `width` bytes a row, top row
// first, placed `left` pixels right of the pen and with its top row `top`
// pixels above the baseline.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0;
    int advance = 0; // whole pixels, as Win32 advances the pen
    std::vector<uint8_t> coverage;
};

// The largest em a font is realised at: text taller than this is drawn at
// this size (a glyph of 100000 pixels would be gigabytes of coverage).
constexpr int kMaxEmPixels = 256;

class RealizedFont {
  public:
    RealizedFont(FT_Face face, const LOGFONTA& log, const FaceFile& file, int em);
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    // The glyph of a Windows-1252 character.
    const Glyph& GlyphOf(unsigned char ch);
    const TEXTMETRICA& Metrics() const { return metrics_; }
    int Ascent() const { return metrics_.tmAscent; }
    int Height() const { return metrics_.tmHeight; }
    bool Underline() const { return metrics_.tmUnderlined != 0; }
    bool StrikeOut() const { return metrics_.tmStruckOut != 0; }

  private:
    FT_Face face_;
    bool embolden_, slant_;
    TEXTMETRICA metrics_{};
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The realised form of a font handle (stock or created); NULL for a stale
// handle or when no face can be found or opened. Valid until the next call.
RealizedFont* RealizeFont(HFONT font);
// The font selected into the DC, realised; NULL as above or for a stale DC.
RealizedFont* FontOfDC(HDC dc);

} // namespace qv::gdi
