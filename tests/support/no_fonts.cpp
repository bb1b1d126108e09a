// An empty fontconfig configuration for the tests of text without fonts.
#include "no_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvtest {

bool HideAllFonts() {
    const std::string empty = ::testing::TempDir() + "/no_fonts.conf";
    std::FILE* f = std::fopen(empty.c_str(), "w");
    if (!f) return false;
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
    return setenv("FONTCONFIG_FILE", empty.c_str(), 1) == 0;
}

} // namespace qvtest
