#pragma once

// The painting surfaces of the image generator: a single-channel float mask (coverage, height,
// light) and a premultiplied RGBA float canvas. Rows run top-down, values 0..1. Everything is plain
// arithmetic on the stored floats, so the same program always paints the same bytes.

#include <cstdint>
#include <functional>
#include <vector>

namespace ImageGen {

struct Rgb
{
    float r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour.
constexpr Rgb Hex(std::uint32_t value)
{
    return {float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f, float(value & 0xFF) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t);
Rgb Scale(const Rgb& c, float factor);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

class Mask
{
public:
    Mask() = default;
    Mask(int width, int height, float value = 0.0f);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float& At(int x, int y) { return m_values[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    float At(int x, int y) const { return m_values[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    // Outside the mask reads as 0.
    float Get(int x, int y) const;
    // Bilinear, with the edge pixels repeated outside.
    float Sample(float x, float y) const;
    std::vector<float>& Values() { return m_values; }
    const std::vector<float>& Values() const { return m_values; }

    // Applies a function to every value in place.
    void Apply(const std::function<float(int x, int y, float value)>& fn);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_values;
};

struct Pixel
{
    float r = 0, g = 0, b = 0, a = 0; // premultiplied
};

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Pixel& At(int x, int y) { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    const Pixel& At(int x, int y) const { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }

    // Composites one colour over the pixel with the given coverage.
    void Blend(int x, int y, const Rgb& colour, float coverage);
    // Paints a colour "over" the canvas through a mask placed at (dx, dy).
    void Paint(const Mask& coverage, const Rgb& colour, float opacity = 1.0f, int dx = 0, int dy = 0);
    // The same with a colour per canvas pixel.
    void Paint(const Mask& coverage, const std::function<Rgb(int x, int y)>& colourAt, float opacity = 1.0f, int dx = 0,
               int dy = 0);
    // Paints every pixel opaque with a colour per pixel.
    void PaintAll(const std::function<Rgb(int x, int y)>& colourAt);
    // Multiplies the colour (not the alpha) by 1 + shade, shade in -1..1, where the mask covers.
    void Shade(const Mask& shade, float amount, int dx = 0, int dy = 0);
    // Places another canvas over this one with its top-left corner at (dx, dy).
    void Over(const Canvas& top, int dx, int dy, float opacity = 1.0f);

    Mask Alpha() const;

private:
    int m_width;
    int m_height;
    std::vector<Pixel> m_pixels;
};

} // namespace ImageGen
