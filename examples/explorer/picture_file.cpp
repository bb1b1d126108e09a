// Save picture: the program's folder, a free file name in it, the frame's
// pixels from GL, and the PNG written there (or nothing left on failure).
#include "picture_file.h"
#include "png_writer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace explorer {

namespace {

// Pictures are numbered from 1; a folder that holds this many already is
// full as far as Save picture is concerned.
constexpr int kMostPictures = 9999;

// The folder of the running program, with its separator; empty when the
// module's name cannot be had whole.
std::string ProgramFolder() {
    char name[4096];
    const DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    if (n == 0 || n >= sizeof name) return {};
    const std::string path(name, n);
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool Exists(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The first explorer-N.png that does not exist yet, or empty.
std::string FreePictureName(const std::string& folder) {
    for (int n = 1; n <= kMostPictures; ++n) {
        const std::string path = folder + "explorer-" + std::to_string(n) + ".png";
        if (!Exists(path)) return path;
    }
    return {};
}

// The client area as drawn, top row first: GL reads from the bottom-left
// corner, where the viewport of the client area is anchored.
std::vector<uint8_t> ReadFrame(int width, int height) {
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> bottom_up(row * size_t(height));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    glPopAttrib();
    glPopClientAttrib();
    std::vector<uint8_t> top_down(bottom_up.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottom_up[row * size_t(height - 1 - y)], row, &top_down[row * size_t(y)]);
    return top_down;
}

// Writes `bytes` to the file at `path`; false with the system's reason when
// it cannot be created or written whole. A file cut short is no picture:
// what was written of it goes.
bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) error = std::strerror(errno);
    if (std::fclose(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) std::remove(path.c_str());
    return written;
}

} // namespace

SavedPicture SaveFramePicture(HWND window) {
    SavedPicture result;
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        result.reason = "the window has no picture";
        return result;
    }
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        result.reason = "the program's folder is not known";
        return result;
    }
    result.path = FreePictureName(folder);
    if (result.path.empty()) {
        result.path = folder;
        result.reason = "no free name for a picture";
        return result;
    }
    const int width = client.right, height = client.bottom;
    const std::vector<uint8_t> png = EncodePng(width, height, ReadFrame(width, height).data());
    if (png.empty()) {
        result.reason = "the picture is too large";
        return result;
    }
    if (!WriteNewFile(result.path, png, result.reason)) return result;
    result.saved = true;
    return result;
}

std::string DescribeSave(const SavedPicture& result) {
    if (result.saved) return "Picture saved as " + result.path;
    if (result.path.empty()) return "Picture not saved: " + result.reason;
    return "Picture not saved as " + result.path + ": " + result.reason;
}

} // namespace explorer
