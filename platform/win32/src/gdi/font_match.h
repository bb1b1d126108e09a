// Where fonts come from: fontconfig finds the face file for a logical font
// (the system's default sans-serif face unless the font names another),
// FreeType opens it.
#pragma once

#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace qv::gdi {

struct FaceFile {
    std::string path;
    int index = 0;
    bool bold = false;   // the face itself is bold (no emboldening needed)
    bool italic = false; // the face itself slants
};

// False when fontconfig finds no scalable face at all. `by_name` false asks
// for the default face of the font's pitch only (the stock fonts, whose
// names are Win32's own, mean "the system's face").
bool MatchFace(const LOGFONTA& font, bool by_name, FaceFile& out);

// The one FreeType library of the layer; NULL when FreeType cannot start.
FT_Library FreeType();

} // namespace qv::gdi
