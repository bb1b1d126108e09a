// fontconfig's match for a logical font, remembered per request: looking a
// face up costs far more than drawing with it.
#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <tuple>

namespace qv::gdi {

namespace {

// Request is the key MatchFace caches under. operator< compares all four fields through Tie, so
// two fonts share an entry only when family, pitch, weight and slant all agree.
struct Request {
    std::string family;
    bool fixed = false, bold = false, italic = false;
    auto Tie() const { return std::tie(family, fixed, bold, italic); }
    bool operator<(const Request& o) const { return Tie() < o.Tie(); }
};

bool Lookup(const Request& r, FaceFile& out) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    const auto* family = reinterpret_cast<const FcChar8*>(r.family.c_str());
    // The named family goes first and the generic family after it, so fontconfig prefers the name
    // and falls back to monospace or sans-serif. An empty name leaves only the generic family.
    if (!r.family.empty()) FcPatternAddString(pattern, FC_FAMILY, family);
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(r.fixed ? "monospace" : "sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, r.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution fill the pattern before FcFontMatch compares it
    // against the installed fonts.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcBool scalable = FcFalse;
    // A match counts only when it has a file path and is scalable; otherwise out stays untouched
    // and false is returned. A weight at demibold or above marks the face itself as bold.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
              FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
    if (ok) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
        out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

} // namespace

bool MatchFace(const LOGFONTA& font, bool by_name, FaceFile& out) {
    // Failed lookups are cached too, so a request that found nothing is never retried. Worked case
    // for fixed: lfPitchAndFamily 0x22 gives 0x22 & 3 = 2 and 0x22 & 0xF0 = 0x20, neither
    // FIXED_PITCH nor FF_MODERN, so a sans-serif face is asked for.
    static std::map<Request, std::pair<bool, FaceFile>> known;
    Request r;
    if (by_name) r.family.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    r.fixed =
        (font.lfPitchAndFamily & 3) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
    r.bold = font.lfWeight >= FW_SEMIBOLD;
    r.italic = font.lfItalic != 0;
    auto it = known.find(r);
    if (it == known.end()) {
        FaceFile face;
        bool found = Lookup(r, face);
        it = known.emplace(r, std::make_pair(found, face)).first;
    }
    out = it->second.second;
    return it->second.first;
}

FT_Library FreeType() {
    // The initialiser runs once, on the first call. A failed FT_Init_FreeType leaves null cached
    // for the rest of the run, and it is not retried.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

} // namespace qv::gdi
