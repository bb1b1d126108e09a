// The explorer's PNG encoder against the reference decoder: pictures whose
// data fill stored blocks exactly, spill over by one byte or are tiny all
// decode to the pixels given, and the checksums match their known values.
#include "png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace {

TEST(PngWriter, ChecksumsHaveTheirKnownValues) {
    const std::string digits = "123456789", word = "Wikipedia";
    EXPECT_EQ(explorer::Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()),
              0xCBF43926u);
    EXPECT_EQ(explorer::Adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()),
              0x11E60398u);
    // Long runs of 0xFF, where the sums would overflow without the modulo.
    const std::vector<uint8_t> ones(1 << 20, 0xFF);
    EXPECT_EQ(explorer::Adler32(ones.data(), ones.size()),
              explorer::Adler32(ones.data() + 5000, ones.size() - 5000,
                                explorer::Adler32(ones.data(), 5000)));
}

TEST(PngWriter, PicturesDecodeToTheirPixels) {
    // Filtered rows of 3w + 1 bytes: 85 * 771 is exactly one full stored
    // block, 16 * 4096 one byte more, 2401 * 100 several blocks.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {28, 771}, {5, 4096}, {800, 100}, {3, 2}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        std::vector<uint8_t> rgb(size_t(s.width) * size_t(s.height) * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 7 + i / 3);
        const std::vector<uint8_t> png = explorer::EncodePng(s.width, s.height, rgb.data());
        ASSERT_FALSE(png.empty());

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()))
            << image.message;
        image.format = PNG_FORMAT_RGB;
        EXPECT_EQ(int(image.width), s.width);
        EXPECT_EQ(int(image.height), s.height);
        std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr))
            << image.message;
        EXPECT_TRUE(decoded == rgb);
    }
}

TEST(PngWriter, SizesThatCannotBeStoredGiveNothing) {
    const uint8_t pixel[3] = {};
    EXPECT_TRUE(explorer::EncodePng(0, 1, pixel).empty());
    EXPECT_TRUE(explorer::EncodePng(1, -1, pixel).empty());
    EXPECT_TRUE(explorer::EncodePng(1, 1, nullptr).empty());
    // More than 2^31 - 1 bytes of data would not fit one data chunk; the
    // size is refused before anything is read.
    EXPECT_TRUE(explorer::EncodePng(40000, 20000, pixel).empty());
}

} // namespace
