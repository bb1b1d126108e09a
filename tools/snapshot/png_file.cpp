// Writing a picture as a PNG file.
#include "png_file.h"

#include <png.h>

#include <csetjmp>

namespace snapshot {

namespace {

// Carries libpng's error text from OnError to the setjmp branch in WritePng.
struct ErrorSink {
    std::string message;
};

// libpng's error handler must not return; png_longjmp jumps back to the setjmp in WritePng, which
// then returns false with this text.
void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    sink->message = message;
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the write.
void OnWarning(png_structp, png_const_charp) {}

} // namespace

bool WritePng(std::FILE* file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The buffer must hold exactly 4 bytes per pixel: a 2x3 picture needs 24 bytes, and anything
    // else is refused.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Converted before libpng gets control: nothing below may allocate
    // between setjmp and a longjmp that would skip its destructor.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Alpha is dropped and the PNG is RGB: pixel 1 takes rgba bytes 4 to 6 into rgb bytes 3 to 5.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Each row points into rgb, which therefore must stay alive until png_write_image has run.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;

    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // setjmp returns 0 on the first pass; after a libpng error control comes back here with 1 and
    // both structs are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = sink.message.empty() ? "PNG encoding failed" : sink.message;
        return false;
    }
    // libpng writes through the stream from its current position; opening and truncating the file
    // are the caller's job.
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    // Flushing makes a write error show here rather than only when the caller closes the file.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        error = "write failed";
        return false;
    }
    return true;
}

} // namespace snapshot
