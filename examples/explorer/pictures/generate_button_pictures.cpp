// Makes the explorer's button pictures: for each of its four buttons a
// normal, a hover and a pressed look, 40 by 40, 24-bit BMP, with magenta
// (255, 0, 255) everywhere outside the button's round or star shape, which
// is what cuts the shape out. Everything is drawn here, deterministically,
// so every build writes the same bytes.
//
// Usage: quorvel-button-pictures <output directory>
// Writes <stem>N.BMP, <stem>H.BMP and <stem>P.BMP for the stems iso, flat,
// light and sides.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Side = 40;
constexpr double Centre = (Side - 1) / 2.0;

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb White{1, 1, 1}, Black{0, 0, 0};

enum class Look { Normal, Hover, Pressed };

// What a button shows: its outline, its colour and the symbol on it.
struct Design {
    const char* stem;
    bool star;
    Rgb face;
    // The symbol's colour at (x, y) in button pixels, centred on (0, 0) with
    // y downwards; false where the symbol leaves the face showing.
    bool (*symbol)(double x, double y, Rgb& colour);
};

// The outline: a disk of radius 19, or an eight-pointed star between radii
// 13 and 19.5.
bool InShape(const Design& d, double x, double y) {
    const double r = std::hypot(x, y);
    if (!d.star) return r <= 19.0;
    const double a = std::atan2(y, x);
    return r <= 16.25 + 3.25 * std::cos(8 * a);
}

// A cube seen from above a corner: the top face a rhombus, the left and
// right faces hanging 10 pixels below its lower edges.
bool IsoCube(double x, double y, Rgb& c) {
    const double u = std::abs(x) / 11.0;
    y -= 2; // the cube spans -13..9 about its top's centre
    if (u > 1) return false;
    if (std::abs(y + 7) <= 6 * (1 - u)) {
        c = {0.95, 0.92, 0.8};
        return true;
    }
    if (y >= -1 - 6 * u && y <= 9 - 6 * u) {
        c = x < 0 ? Rgb{0.75, 0.6, 0.4} : Rgb{0.5, 0.38, 0.25};
        return true;
    }
    return false;
}

// A flat square of four tiles: the view from straight ahead.
bool FlatTiles(double x, double y, Rgb& c) {
    if (std::abs(x) > 10 || std::abs(y) > 10) return false;
    if (std::abs(x) < 1 || std::abs(y) < 1) {
        c = {0.2, 0.2, 0.25};
        return true;
    }
    c = ((x < 0) == (y < 0)) ? Rgb{0.95, 0.92, 0.8} : Rgb{0.75, 0.6, 0.4};
    return true;
}

// A glowing centre on the star: the light.
bool Sun(double x, double y, Rgb& c) {
    const double r = std::hypot(x, y);
    if (r > 8) return false;
    c = Mix(White, {1.0, 0.85, 0.3}, r / 8);
    return true;
}

// A sheet lit on both faces: one half light, one half shaded, split along
// a diagonal.
bool TwoSides(double x, double y, Rgb& c) {
    if (std::abs(x) > 11 || std::abs(y) > 11 || std::abs(x - y) > 15.5) return false;
    c = x > y ? Rgb{0.95, 0.95, 0.9} : Rgb{0.55, 0.7, 0.6};
    return true;
}

const Design Designs[] = {
    {"iso", false, {0.2, 0.4, 0.75}, IsoCube},
    {"flat", false, {0.2, 0.55, 0.45}, FlatTiles},
    {"light", true, {0.9, 0.6, 0.1}, Sun},
    {"sides", false, {0.55, 0.3, 0.6}, TwoSides},
};

Rgb Pixel(const Design& d, Look look, int px, int py) {
    const double x = px - Centre, y = py - Centre;
    // Lit from the top left; pressed, the light comes from the other side
    // and the symbol sinks by a pixel.
    double light = 0.5 - (x + y) / (4 * Side);
    if (look == Look::Pressed) light = 1 - light;
    Rgb c = Mix(Mix(d.face, Black, 0.35), Mix(d.face, White, 0.35), light);
    const double sink = look == Look::Pressed ? 1 : 0;
    Rgb s;
    if (d.symbol(x - sink, y - sink, s)) c = s;
    // A rim just inside the outline: bright when hovered.
    bool rim = false;
    for (int dy = -2; dy <= 2 && !rim; ++dy)
        for (int dx = -2; dx <= 2 && !rim; ++dx)
            rim = !InShape(d, x + dx, y + dy);
    if (rim) c = look == Look::Hover ? Rgb{1.0, 0.95, 0.6} : Mix(d.face, Black, 0.5);
    if (look == Look::Hover) c = Mix(c, White, 0.25);
    if (look == Look::Pressed) c = Mix(c, Black, 0.25);
    return c;
}

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool WriteBmp(const std::string& path, const Design& d, Look look) {
    constexpr uint32_t Row = Side * 3; // a multiple of 4: no fill bytes
    constexpr uint32_t Pixels = Row * Side, Offset = 14 + 40;
    std::vector<uint8_t> out;
    Put(out, 0x4D42, 2);
    Put(out, Offset + Pixels, 4);
    Put(out, 0, 4);
    Put(out, Offset, 4);
    for (uint32_t v : {40u, uint32_t(Side), uint32_t(Side)})
        Put(out, v, 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    for (uint32_t v : {0u, Pixels, 2835u, 2835u, 0u, 0u})
        Put(out, v, 4);
    auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    for (int y = Side - 1; y >= 0; --y)
        for (int x = 0; x < Side; ++x) {
            uint8_t r = 255, g = 0, b = 255; // cut away
            if (InShape(d, x - Centre, y - Centre)) {
                Rgb c = Pixel(d, look, x, y);
                r = byte(c.r), g = byte(c.g), b = byte(c.b);
                // Never the key colour inside the shape.
                if (r == 255 && b == 255 && g <= 1) g = 2;
            }
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        Look look;
        const char* letter;
    } looks[] = {{Look::Normal, "N"}, {Look::Hover, "H"}, {Look::Pressed, "P"}};
    for (const Design& d : Designs)
        for (const auto& l : looks) {
            const std::string path = dir + "/" + d.stem + l.letter + ".BMP";
            if (!WriteBmp(path, d, l.look)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
