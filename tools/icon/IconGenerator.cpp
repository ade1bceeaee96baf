// Writes the game's window icon: a turquoise gem set in a gold ring on warm stone, 32×32 pixels,
// as a 24-bit BMP. Pixel value 0 (black) is the transparent colour of the window icon.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {
constexpr int kSize = 32;

// Channels run from 0 to 255 and stay fractional until main rounds them.
struct Rgb
{
    double r, g, b;
};

// Clamping t keeps the result between the two colours. The facet value in PixelAt can exceed 1 and
// relies on this.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Low byte first, as BMP requires: 0x1234 is stored as 0x34, 0x12.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Tests the rings from the outside inwards, so each radius check can assume the larger ones have
// failed. What remains within 10.5 is the gem.
Rgb PixelAt(int x, int y)
{
    const Rgb none{0, 0, 0};
    const Rgb stone{158, 132, 98};
    const Rgb stoneDark{104, 84, 62};
    const Rgb gold{236, 190, 70};
    const Rgb goldDark{168, 118, 36};
    const Rgb gemLight{150, 240, 226};
    const Rgb gem{28, 168, 160};
    const Rgb gemDark{10, 86, 92};
    // Halfway between pixels 15 and 16, the middle of 0 to 31, so the ring is symmetrical.
    const double cx = 15.5, cy = 15.5;
    const double dx = x - cx, dy = y - cy;
    const double r = std::hypot(dx, dy);
    if (r > 15.6)
        return none;
    if (r > 13.0)
        return Mix(stone, stoneDark, (dx + dy) / 30.0 + 0.5); // stone rim, lit from the upper left
    if (r > 10.5)
        return Mix(gold, goldDark, (dx + dy) / 24.0 + 0.5);
    // A diamond-cut gem: facets by quadrant and distance.
    const double facet = (std::fabs(dx) + std::fabs(dy)) / 10.5;
    Rgb c = Mix(gemLight, gem, facet);
    // The lower right quadrant is darkened most and the upper left not at all, matching the light
    // on the rim.
    if (dx > 0 && dy > 0)
        c = Mix(c, gemDark, 0.55);
    else if (dx > 0 || dy > 0)
        c = Mix(c, gemDark, 0.25);
    // Centred on pixel (12, 12), where dx and dy are both -3.5.
    if (std::hypot(dx + 3.5, dy + 3.5) < 2.2)
        c = Mix(c, Rgb{255, 255, 255}, 0.8); // the sparkle
    return c;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <icon.bmp>\n", argv[0]);
        return 2;
    }
    // BMP rows are padded to a multiple of 4 bytes. 32 pixels take 96, which already fits, so the
    // padding loop below adds nothing at this size.
    const int rowBytes = (kSize * 3 + 3) & ~3;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; the whole file comes to 54 + 96
    // * 32 = 3126 bytes.
    Put32(file, uint32_t(54 + rowBytes * kSize));
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, kSize);
    Put32(file, kSize);
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, 0);
    Put32(file, uint32_t(rowBytes * kSize));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (int y = kSize - 1; y >= 0; --y) { // rows bottom-up
        int written = 0;
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = PixelAt(x, y);
            // BMP stores blue first, then green and red.
            file.push_back(uint8_t(std::lround(c.b)));
            file.push_back(uint8_t(std::lround(c.g)));
            file.push_back(uint8_t(std::lround(c.r)));
            written += 3;
        }
        for (; written < rowBytes; ++written)
            file.push_back(0);
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // A path that cannot be opened leaves the stream failed, which gives exit code 1.
    return out ? 0 : 1;
}
