// The explorer's PNG encoder: signature, IHDR, one IDAT holding a zlib
// stream of stored deflate blocks (each row led by filter byte 0), IEND.
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace explorer {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// A stored deflate block holds at most 65535 bytes.
constexpr size_t kStoredBlock = 65535;

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// A chunk's length and CRC cover its data; the CRC covers the type too.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(&out[start], out.size() - start));
}

// The zlib stream of the picture's filtered rows: header (deflate, 32 KiB
// window, no dictionary; 0x7801 is a multiple of 31 as required), stored
// blocks, then the Adler-32 of the uncompressed bytes.
std::vector<uint8_t> StoredZlib(int width, int height, const uint8_t* rgb) {
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        const uint8_t* src = rgb + row * size_t(y);
        raw.insert(raw.end(), src, src + row);
    }
    std::vector<uint8_t> z;
    z.reserve(raw.size() + raw.size() / kStoredBlock * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t at = 0;
    do {
        const size_t n = std::min(kStoredBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    PutBig32(z, Adler32(raw.data(), raw.size()));
    return z;
}

} // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    constexpr uint32_t kMod = 65521;
    // 5552 is the most bytes whose sums cannot overflow 32 bits before the
    // modulo is taken.
    constexpr size_t kRun = 5552;
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        const size_t n = std::min(size, kRun);
        for (size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
        data += n;
        size -= n;
    }
    return b << 16 | a;
}

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb) {
    if (width <= 0 || height <= 0 || rgb == nullptr) return {};
    // The whole stream goes into one IDAT, whose length PNG limits to
    // 2^31 - 1; a stored block costs 5 bytes per 65535.
    const uint64_t raw = (uint64_t(width) * 3 + 1) * uint64_t(height);
    const uint64_t stream = raw + (raw / kStoredBlock + 1) * 5 + 6;
    if (stream > uint64_t(std::numeric_limits<int32_t>::max())) return {};

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> png(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBig32(header, uint32_t(width));
    PutBig32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filter 0, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(width, height, rgb));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace explorer
