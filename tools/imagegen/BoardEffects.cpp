// The board's effect pictures and the scripts that hold only them: the particle frames
// (board-particles.krc), the gems and glows (gems.krc) and the shards of a smashed gem
// (gem-fragments.krc).

#include "tools/imagegen/BoardEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/FrameEffects.h"
#include "tools/imagegen/FrameSheet.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

// Three decimals more than the drawing needs; the seamless loops below rest on frame counts, not
// on the precision of this value.
constexpr float kPi = 3.14159265f;

// Base for the pictures that are added to the screen: black adds nothing, so pixels that no glow
// or star reaches leave the screen as it is.
Canvas Black(int size)
{
    Canvas canvas(size, size);
    canvas.PaintAll([](int, int) { return Rgb{}; });
    return canvas;
}

// Adds light of a colour to an opaque canvas: a soft round glow of radius r and intensity i.
void AddGlow(Canvas& canvas, float cx, float cy, float radius, const Rgb& colour, float intensity)
{
    // The whole canvas is visited because the glow has no hard edge: the radius only scales the
    // falloff. The radius divides, so it must not be zero.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / radius;
            // A bell curve: full intensity at the centre, about 0.11 of it at one radius and close
            // to nothing at two. A glow whose radius is near half the canvas is therefore still
            // faintly lit at the border.
            const float v = intensity * std::exp(-d * d * 2.2f);
            Pixel& p = canvas.At(x, y);
            // The light is added to what is there and capped per channel, so overlapping lights
            // grow brighter and drift toward white instead of running past 1.
            p.r = std::min(1.0f, p.r + colour.r * v);
            p.g = std::min(1.0f, p.g + colour.g * v);
            p.b = std::min(1.0f, p.b + colour.b * v);
        }
    }
}

// Adds a star of `points` thin rays: length, width at the centre, turned by angle.
void AddStar(Canvas& canvas, float cx, float cy, int points, float length, float width, float angle, const Rgb& colour,
             float intensity)
{
    // Two parts are summed per pixel: thin rays that fade toward their tips and a round core in
    // the middle. Like AddGlow it adds to the canvas, so several stars and glows can share a frame
    // in any order.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            // Beyond the tip the falloff would turn negative, and squaring it would make the rays
            // bright again, so these pixels are left alone.
            if (d > length)
                continue;
            const float a = std::atan2(dy, dx) - angle;
            // The absolute cosine peaks once per ray and the high power narrows each peak to a
            // thin line. Taking the absolute value also hides the jump of atan2 at half a turn:
            // with 5 points a jump of 2 pi moves the argument by 5 pi, which only flips the sign.
            const float ray = std::pow(std::fabs(std::cos(a * float(points) * 0.5f)), 24.0f);
            const float falloff = 1.0f - d / length;
            float v = ray * falloff * falloff * intensity;
            // The core skips the length falloff, so at the very centre rays and core together can
            // reach twice the intensity; the cap below takes care of that.
            v += std::exp(-d * d / (width * width)) * intensity;
            Pixel& p = canvas.At(x, y);
            p.r = std::min(1.0f, p.r + colour.r * v);
            p.g = std::min(1.0f, p.g + colour.g * v);
            p.b = std::min(1.0f, p.b + colour.b * v);
        }
    }
}

// A soft cloud puff with alpha: radius, colour, opacity, seed for its lumps.
Canvas Puff(int size, float radius, const Rgb& light, const Rgb& dark, float opacity, const Noise& noise, float drift)
{
    // The cloud mask carries the shape and the opacity, and the colour is chosen separately when
    // the mask is painted. The radius must be above zero because both steps divide by it.
    Canvas canvas(size, size);
    Mask cloud(size, size);
    const float c = float(size) * 0.5f;
    cloud.Apply([&](int x, int y, float) {
        const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
        // Noise bends the radius from pixel to pixel: a value of 0.5 gives a factor of 1, lower
        // values pull the edge in and higher ones push it out. Drift slides the sampled spot, so
        // frames that share one noise but differ in drift show lumps that shift gradually instead
        // of jumping.
        const float lumps = noise.Fbm(float(x) * 0.12f + drift, float(y) * 0.12f - drift, 3) * 0.6f + 0.7f;
        const float d = std::hypot(dx, dy) / (radius * lumps);
        // Opacity falls with the square of the distance: at half the local radius three quarters
        // remain, at the rim nothing, so the puff has no visible outline.
        return Clamp01(1.0f - d * d) * opacity;
    });
    canvas.Paint(cloud, [&](int x, int y) {
        // Shading runs mostly from top to bottom with a slight lean to the right: 0 at the top of
        // the puff, 0.5 in the middle, 1 at the bottom, and a quarter more at the right edge. The
        // upper left therefore takes the light colour.
        const float t = Clamp01((float(y) - c + radius) / (2.0f * radius) + (float(x) - c) / (4.0f * radius));
        return Mix(light, dark, t);
    });
    return canvas;
}

// Builds one sheet with a 16-frame animation per name and colour pair. Sizes follow from half the
// frame size, so the 128 and 256 sheets show the same picture at two scales.
FrameSheet GlowSheet(const std::string& stem, int size, const std::vector<std::pair<std::string, Rgb>>& glows)
{
    // True is passed for the sheets whose frames lie on black; the sheets whose frames carry alpha
    // pass false.
    FrameSheet sheet(stem, size, size, true);
    for (const auto& [name, colour] : glows) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 16; ++i) {
            Canvas frame = Black(size);
            const float c = float(size) * 0.5f;
            AddGlow(frame, c, c, c * 0.6f, colour, 0.8f);
            // Rays turned a sixteenth of a ray pair per frame: the loop joins seamlessly.
            AddStar(frame, c, c, 12, c * 0.98f, c * 0.1f, float(i) / 16.0f * (2.0f * kPi / 12.0f), colour, 0.9f);
            frames.push_back(frame);
        }
        sheet.AddAnimation(name, frames);
    }
    return sheet;
}

} // namespace

// Needs at least two frames, because time runs from 0 to 1 over frames - 1 steps.
std::vector<Canvas> PaintGlitterFrames(int size, int frames)
{
    // The seed is fixed and the noise is shared by the frames, so a sparkle keeps its place and
    // its moment throughout the animation.
    const Noise noise(0x6117u);
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        Canvas frame = Black(size);
        // The sparkle number picks the random row and the second argument picks what it decides: 1
        // the moment, 2 and 3 the position. None depends on the frame.
        for (int s = 0; s < 5; ++s) {
            // Each sparkle flares once, at its own moment.
            const float when = noise.Random(s, 1);
            const float t = float(i) / float(frames - 1);
            // The flare rises and falls in a straight line and lasts 2/7 of the animation to
            // either side of its moment. With a moment of 0.5, t = 0.5 gives 1, t = 0.7 gives 0.3
            // and t = 0.8 gives nothing.
            const float v = Clamp01(1.0f - std::fabs(t - when) * 3.5f);
            // Skipping dark sparkles also keeps a length of zero away from AddStar, which divides
            // by it.
            if (v <= 0.0f)
                continue;
            const float x = float(size) * (0.2f + 0.6f * noise.Random(s, 2));
            const float y = float(size) * (0.2f + 0.6f * noise.Random(s, 3));
            // The flare value drives both length and brightness, so a sparkle grows out of a
            // point: at size 80 its rays reach 17.6 pixels at the peak.
            AddStar(frame, x, y, 4, float(size) * 0.22f * v, 1.5f, 0.0f, Hex(0xFFF4D0), v);
        }
        result.push_back(frame);
    }
    return result;
}

// A golden ring widens and brightens while a warm glow rises inside it. At least two frames are
// needed, since time is divided by frames - 1.
std::vector<Canvas> PaintHighlightFrames(int size, int frames)
{
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames - 1);
        Canvas frame = Black(size);
        // At size 96 the ring's radius grows from 21.6 to 38.4 pixels, which leaves room for its
        // soft edge inside the half width of 48.
        const float c = float(size) * 0.5f, ring = c * (0.45f + 0.35f * t);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
                // A bell curve across the ring, measured in pixels and not scaled by size: 3
                // pixels off the line about 0.61 remains, 6 pixels off about 0.14. The second
                // factor lifts the ring from 0.4 to full strength over the animation.
                const float v = std::exp(-(d - ring) * (d - ring) / 18.0f) * (0.4f + 0.6f * t);
                Pixel& p = frame.At(x, y);
                p.r = Clamp01(p.r + 1.0f * v);
                p.g = Clamp01(p.g + 0.9f * v);
                p.b = Clamp01(p.b + 0.55f * v);
            }
        }
        // The inner glow starts at zero strength, so the first frame shows the ring alone.
        AddGlow(frame, c, c, c * 0.5f, Hex(0xFFE8A0), 0.25f * t);
        result.push_back(frame);
    }
    return result;
}

namespace {

// Soft clouds with alpha: the cursed smoke and the dust of a broken tile.
FrameSheet CloudsSheet()
{
    // Three variants of both clouds come from three seeds. Within a variant the smoke and the dust
    // share one noise, which is harmless as they differ in colour, growth and drift.
    FrameSheet clouds("particles-clouds", 64, 64, false);
    for (int v = 1; v <= 3; ++v) {
        const Noise noise(0x5A0Cu + unsigned(v));
        std::vector<Canvas> smoke, dust;
        for (int i = 0; i < 8; ++i) {
            const float t = float(i) / 7.0f;
            // The smoke spreads from radius 10 to 30 and holds its opacity longer than the dust:
            // in the fifth frame (t = 0.57) it still has about 0.57 while the dust is down to
            // 0.34. Both reach zero in the last frame, so a particle ends without a pop. The smoke
            // also drifts twice as far through the noise.
            smoke.push_back(
                Puff(64, 10.0f + 20.0f * t, Hex(0xB8F08C), Hex(0x2E6A28), 0.85f * (1.0f - t * t), noise, t * 2.0f));
            dust.push_back(Puff(64, 8.0f + 18.0f * t, Hex(0xD8C8A8), Hex(0x6A5A44), 0.8f * (1.0f - t), noise, t));
        }
        clouds.AddAnimation("green-smoke" + std::to_string(v), smoke);
        clouds.AddAnimation("heavy-smoke" + std::to_string(v), dust);
    }
    return clouds;
}

// Volcano ash: a glowing ember that cools into a grey flake and fades.
FrameSheet AshSheet()
{
    // Here the colour changes with time as well as the size, so the puff's two colours are worked
    // out afresh per frame.
    FrameSheet ash("particles-ash", 32, 32, false);
    const Noise noise(0xA54u);
    std::vector<Canvas> frames;
    for (int i = 0; i < 12; ++i) {
        const float t = float(i) / 11.0f;
        // Yellow has turned fully red by t = 0.4.
        const Rgb hot = Mix(Hex(0xFFD060), Hex(0xC03010), Clamp01(t * 2.5f));
        // Grey sets in at about t = 0.19 and has taken over by t = 0.81, so it overlaps the
        // reddening. In the sixth frame (t = 0.45) the ember is fully red and about 43 percent
        // grey.
        const Rgb colour = Mix(hot, Hex(0x585450), Clamp01(t * 1.6f - 0.3f));
        // The lit side is the same colour with a fifth of white. Opacity falls slowly at first and
        // ends at 0.095, not at zero, while the radius grows from 3 to 12.
        frames.push_back(Puff(32, 3.0f + 9.0f * t, Mix(colour, Hex(0xFFFFFF), 0.2f), colour,
                              0.95f * (1.0f - t * t * 0.9f), noise, t));
    }
    ash.AddAnimation("vulkan-partikel", frames);
    return ash;
}

// Shards of stone: spinning splinters of the tile's sandstone.
FrameSheet ShardsSheet()
{
    // Five different splinters, each turned through half a circle in six frames.
    FrameSheet shards("particles-shards", 40, 40, false);
    for (int v = 1; v <= 5; ++v) {
        const Noise noise(0x5BADu + unsigned(v));
        std::vector<Canvas> frames;
        for (int i = 0; i < 6; ++i) {
            Canvas frame(40, 40);
            Mask shape(40, 40);
            std::vector<Point> points;
            // A frame turns the splinter by 30 degrees. The variant number is added in radians, so
            // the splinters start at different angles.
            const float turn = float(i) / 6.0f * kPi + float(v);
            // The corner counts for variants 1 to 5 are 4, 5, 3, 4 and 5; a polygon needs the
            // minimum of three that the base value guarantees.
            const int corners = 3 + v % 3;
            for (int k = 0; k < corners; ++k) {
                const float a = turn + float(k) * 2.0f * kPi / float(corners);
                // The corner distance depends on corner and variant but not on the frame, so the
                // outline stays the same while it turns.
                const float r = 8.0f + 9.0f * noise.Random(k, v);
                // The height is flattened after the turn, so the splinter seems to spin in a
                // slightly tilted plane instead of being a squashed shape that rotates.
                points.push_back({20.0f + std::cos(a) * r, 20.0f + std::sin(a) * r * 0.8f});
            }
            AddPolygon(shape, points);
            PaintStoneSlab(frame, shape, noise, 1.5f, 0.0f);
            // The first five frames keep full strength; only the sixth is drawn with the factor at
            // 0.6.
            frames.push_back(Transformed(frame, 1.0f, 1.0f, i < 5 ? 1.0f : 0.6f));
        }
        char name[40];
        // The number is padded to two digits, giving 01 to 05. The longest name takes 21
        // characters and its terminator, well within the buffer.
        std::snprintf(name, sizeof name, "zerspringendeplatte%02d", v);
        shards.AddAnimation(name, frames);
    }
    return shards;
}

// The sparkle and the five colours of small stars.
void AddSparklesAndStars(FrameSheet& lights)
{
    // Both kinds are drawn at the centre of a 48-pixel frame with rays of at most 20 pixels, so no
    // ray is cut off by the border.
    std::vector<Canvas> sparkle;
    for (int i = 0; i < 8; ++i) {
        // The sine is run through early: it peaks at about t = 0.38 and is back at zero from t =
        // 0.77 on. The last two frames therefore show the resting star of length 10 and strength
        // 0.2, turning on slowly.
        const float t = float(i) / 7.0f, v = std::sin(std::min(1.0f, t * 1.3f) * kPi);
        Canvas frame = Black(48);
        AddStar(frame, 24, 24, 4, 10.0f + 10.0f * v, 1.6f, kPi / 4.0f * t, Hex(0xFFF0C0), 0.2f + 0.8f * v);
        sparkle.push_back(frame);
    }
    lights.AddAnimation("particle-sparkle-animation", sparkle);
    // The position in this list becomes the number in the animation's name, counted from 1, so
    // reordering the colours changes which name shows which.
    const Rgb starColours[] = {Hex(0xFFE070), Hex(0x80FFEC), Hex(0xFFFFFF), Hex(0xFFA0D8), Hex(0xC0FF90)};
    for (int s = 0; s < 5; ++s) {
        std::vector<Canvas> stars;
        for (int i = 0; i < 8; ++i) {
            // The star weakens steadily from 1 to 0.15 but never goes out: its strength runs from
            // 1.3, capped while adding, down to 0.45, and its rays shrink from 15 to 9.9 pixels.
            const float t = float(i) / 7.0f, v = 1.0f - t * 0.85f;
            Canvas frame = Black(48);
            AddStar(frame, 24, 24, 5, 15.0f * (0.6f + 0.4f * v), 2.2f, t * 1.2f, starColours[s], 0.3f + v);
            stars.push_back(frame);
        }
        lights.AddAnimation("particle-smallstars-animation" + std::to_string(s + 1), stars);
    }
}

// The big stars, the magic glue's glow and trail, the owl's wisps, the swipe's glints and the star trail.
void AddGlowsAndTrails(FrameSheet& lights)
{
    // The animations are gathered in separate lists because one loop paints several of them side
    // by side; they are put on the sheet together at the end.
    std::vector<Canvas> big, glow, trail, owl, swipe, startrail;
    for (int i = 0; i < 10; ++i) {
        // The added 0.15 starts the star at about 0.45 of its strength instead of in the dark. It
        // peaks near t = 0.35 and is out from t = 0.85, so the last two of the ten frames are
        // black.
        const float t = float(i) / 9.0f, v = std::sin(std::min(1.0f, 0.15f + t) * kPi);
        Canvas frame = Black(48);
        AddGlow(frame, 24, 24, 10.0f, Hex(0xFFC040), 0.35f * v);
        AddStar(frame, 24, 24, 4, 21.0f * (0.5f + 0.5f * v), 2.2f, t * 0.6f, Hex(0xFFF4C8), v);
        big.push_back(frame);
    }
    for (int i = 0; i < 8; ++i) {
        const float t = float(i) / 7.0f;
        Canvas g = Black(48);
        // The glow swells from 12 to nearly 20 pixels and shrinks back while it fades; the trail
        // below keeps its radius and fades evenly.
        AddGlow(g, 24, 24, 12.0f + 8.0f * std::sin(t * kPi), Hex(0x60FFE8), 0.9f * (1.0f - t * t));
        glow.push_back(g);
        Canvas tr = Black(48);
        AddGlow(tr, 24, 24, 8.0f, Hex(0xA0FFF0), 0.9f * (1.0f - t));
        trail.push_back(tr);
        Canvas o = Black(48);
        AddGlow(o, 24, 26, 10.0f, Hex(0xFFB850), 0.8f * (1.0f - t));
        // Two rays turned by a quarter circle make one upright streak, set 4 pixels above the
        // centre of the glow.
        AddStar(o, 24, 22, 2, 14.0f, 1.5f, kPi / 2.0f, Hex(0xFFE8B0), 0.6f * (1.0f - t));
        owl.push_back(o);
        Canvas st = Black(48);
        // The rays lengthen to nearly 12 pixels and then shorten to about 4 in one full wave, and
        // the last frame keeps a fifth of the light.
        AddStar(st, 24, 24, 4, 8.0f + 4.0f * std::sin(t * kPi * 2.0f), 1.4f, t, Hex(0xD0FFF8), 1.0f - t * 0.8f);
        startrail.push_back(st);
    }
    // The swipe's band is hundreds of these added over each other: each is a faint glint of gold
    // or turquoise, so the band stays glitter and never adds up to a white smear.
    std::vector<Canvas> swipeTurquoise;
    for (int i = 0; i < 6; ++i) {
        // Starts at about 0.59 of full strength, peaks near t = 0.38 and ends at zero, so a glint
        // appears at once and dies away softly.
        const float t = float(i) / 5.0f, v = std::sin((0.2f + 0.8f * t) * kPi);
        Canvas gold = Black(48);
        AddGlow(gold, 24, 24, 5.0f, Hex(0xE09020), 0.16f * v);
        AddStar(gold, 24, 24, 4, 5.0f + 5.0f * v, 1.1f, t * 0.8f, Hex(0xFFC848), 0.42f * v);
        swipe.push_back(gold);
        Canvas turquoise = Black(48);
        AddGlow(turquoise, 24, 24, 5.0f, Hex(0x189C90), 0.16f * v);
        // Same size and timing as the gold glint, but turned by 45 degrees, so its four rays fall
        // between the gold ones.
        AddStar(turquoise, 24, 24, 4, 5.0f + 5.0f * v, 1.1f, t * 0.8f + kPi / 4.0f, Hex(0x50E8D8), 0.42f * v);
        swipeTurquoise.push_back(turquoise);
    }
    lights.AddAnimation("particle-bigstars-animation1", big);
    lights.AddAnimation("particle-smoothglow-glow-animation", glow);
    lights.AddAnimation("smoothglow_trail_anim", trail);
    lights.AddAnimation("eulenpartikel_anim", owl);
    lights.AddAnimation("swipe-glow", swipe);
    lights.AddAnimation("swipe-glow-turquoise", swipeTurquoise);
    lights.AddAnimation("startrail", startrail);
}

// Lights, added to the screen: sparkles, stars, glows, the owl's wisps, the swipe and the trail.
FrameSheet LightsSheet()
{
    // Both helpers draw frames of 48 by 48, so this size and theirs belong together.
    FrameSheet lights("particles-lights", 48, 48, true);
    AddSparklesAndStars(lights);
    AddGlowsAndTrails(lights);
    return lights;
}

} // namespace

void PaintBoardParticlesScript(const RecipeFonts&, const std::string& folder)
{
    // The sheets are passed on by address, so they are held in named variables that outlive the
    // write.
    FrameSheet clouds = CloudsSheet();
    FrameSheet ash = AshSheet();
    FrameSheet shards = ShardsSheet();
    FrameSheet lights = LightsSheet();
    WriteBoardScript(folder, "board-particles.krc",
                     "    The frames of every particle kind: cursed smoke, tile dust, volcano ash, tile shards,\n"
                     "    sparkles, stars, magic-glue glows and trail, the owl's wisps, the swipe glow and the\n"
                     "    star trail. Drawn for 1024x768; the board loads it at its scale but never below 0.5.",
                     {&clouds, &ash, &shards, &lights});
}

void PaintGemsScript(const RecipeFonts&, const std::string& folder)
{
    // The sheet holds three looks per colour, drawn around the same centre and at the same size,
    // so the board can switch from one to another without the gem jumping.
    FrameSheet gems("gems", 80, 80, false);
    for (const GemColour& colour : GemColours()) {
        const std::string name = colour.name;
        Canvas still(80, 80);
        PaintCutGem(still, 40.0f, 39.0f, 30.0f, colour, 1.0f, 0.0f);
        gems.AddImage("gem-" + name + "-noglow.bmp", still);
        std::vector<Canvas> turning, glowing;
        for (int i = 0; i < 12; ++i) {
            Canvas frame(80, 80);
            // The width factor follows the absolute cosine over half a turn: full in frame 0,
            // edge-on in frame 6, and full again where frame 12 would be, which is frame 0. The
            // loop therefore has no seam.
            PaintCutGem(frame, 40.0f, 39.0f, 30.0f, colour, std::fabs(std::cos(float(i) / 12.0f * kPi)), 0.0f);
            turning.push_back(frame);
        }
        for (int i = 0; i < 8; ++i) {
            Canvas frame(80, 80);
            Mask halo(80, 80);
            AddEllipse(halo, 40.0f, 39.0f, 36.0f, 36.0f);
            // The halo goes down before the gem so that the gem covers its middle. It has a radius
            // of 36 behind a gem drawn with 30, so a soft ring shows, rising from nothing to half
            // strength while the gem itself goes from 0 to 1.
            frame.Paint(Blur(halo, 5.0f), colour.light, 0.5f * float(i) / 7.0f);
            PaintCutGem(frame, 40.0f, 39.0f, 30.0f, colour, 1.0f, float(i) / 7.0f);
            glowing.push_back(frame);
        }
        gems.AddAnimation("gem-" + name + "-rotating-noglow.bmp", turning);
        gems.AddAnimation("gemglow-" + name, glowing);
    }
    // The arcade's raining gems in three sizes, each colour a spinning animation.
    const struct
    {
        // Frame size in pixels; the gem's radius and centre are taken as fractions of it.
        int size;
        // Number of the first colour's animation. The sizes yield gem1 to gem6, gem11 to gem16 and
        // gem21 to gem26, so the names never clash.
        int first;
    } rains[] = {{56, 1}, {40, 11}, {28, 21}};
    std::vector<FrameSheet> rainSheets;
    for (const auto& rain : rains) {
        FrameSheet sheet("gems-rain" + std::to_string(rain.size), rain.size, rain.size, false);
        for (int c = 0; c < 6; ++c) {
            std::vector<Canvas> frames;
            for (int i = 0; i < 8; ++i) {
                Canvas frame(rain.size, rain.size);
                const float r = float(rain.size) * 0.36f;
                // The gem turns as in the large sheet but in 8 steps, and only the frame that
                // faces the viewer gets the extra 0.6, which makes it flash once per loop. The
                // colour index follows the order of GemColours, which must hold at least six.
                PaintCutGem(frame, float(rain.size) * 0.5f, float(rain.size) * 0.48f, r, GemColours()[std::size_t(c)],
                            std::fabs(std::cos(float(i) / 8.0f * kPi)), i == 0 ? 0.6f : 0.0f);
                frames.push_back(frame);
            }
            sheet.AddAnimation("gem" + std::to_string(rain.first + c), frames);
        }
        // The sheet is moved, not copied, as the loop has no further use for it.
        rainSheets.push_back(std::move(sheet));
    }
    const FrameSheet bigGlows = GlowSheet("gems-bigglows", 256,
                                          {{"big-orangeglow-rotating.png", Hex(0xFFA030)},
                                           {"big-blueglow-rotating.png", Hex(0x4878FF)},
                                           {"big-turqoiseglow-rotating.png", Hex(0x30E8D0)}});
    const FrameSheet glows = GlowSheet("gems-glows", 128,
                                       {{"orangeglow-rotating.png", Hex(0xFFA030)},
                                        {"blueglow-rotating.png", Hex(0x4878FF)},
                                        {"turqoiseglow-rotating.png", Hex(0x30E8D0)}});
    // The addresses of the rain sheets are taken only now, after the vector has stopped growing,
    // since growth would move its elements. The three indices match the three entries in the table
    // of sizes.
    WriteBoardScript(folder, "gems.krc",
                     "    The gems in six colours (still, turning, glowing), the arcade's raining gems in three\n"
                     "    sizes and the rotating glows behind a gem. Drawn for 1024x768 (gems 80x80); the board\n"
                     "    loads it at its own scale.",
                     {&gems, &rainSheets[0], &rainSheets[1], &rainSheets[2], &bigGlows, &glows});
}

void PaintGemFragmentsScript(const RecipeFonts&, const std::string& folder)
{
    FrameSheet sheet("gem-fragments", 48, 48, false);
    for (int v = 0; v < 4; ++v) {
        // Picks colours 1, 3, 5 and 1 again: for the fourth shard 7 % 6 is 1.
        const GemColour& colour = GemColours()[std::size_t(v * 2 + 1) % 6];
        std::vector<Canvas> frames;
        for (int i = 0; i < 6; ++i) {
            Canvas frame(48, 48);
            Mask shard(48, 48);
            // Six frames make a full turn, 60 degrees apart, and the shard's number shifts the
            // start by as many radians.
            const float turn = float(i) / 6.0f * 2.0f * kPi + float(v);
            std::vector<Point> points;
            for (int k = 0; k < 3; ++k) {
                const float a = turn + float(k) * 2.1f;
                // The three corners lie 10, 13 and 16 pixels from the centre in an order that
                // depends on the shard. The fourth has the same order as the first, so it differs
                // from it only by its starting angle.
                const float r = 10.0f + 6.0f * float((k + v) % 3) / 2.0f;
                points.push_back({24.0f + std::cos(a) * r, 24.0f + std::sin(a) * r});
            }
            AddPolygon(shard, points);
            // The light's direction turns with the shard, unlike the fixed upper-left light of the
            // tiles, so the shading goes round with the splinter as it spins.
            const Mask light = Bevel(Blur(shard, 1.5f), 0.8f, std::cos(turn), std::sin(turn), 3.0f);
            PaintDropShadow(frame, shard, 1, 2, 1.5f, 0.5f);
            // The light is signed: positive values move the middle colour toward the light one,
            // negative ones toward the dark one, hence the minus sign in the second mix.
            frame.Paint(shard, [&](int x, int y) {
                const float l = light.At(x, y);
                return l > 0 ? Mix(colour.mid, colour.light, Clamp01(l * 1.4f)) : Mix(colour.mid, colour.dark, -l);
            });
            frames.push_back(frame);
        }
        char name[24];
        std::snprintf(name, sizeof name, "brokengem%02d", v + 1);
        sheet.AddAnimation(name, frames);
    }
    WriteBoardScript(folder, "gem-fragments.krc",
                     "    The shards of a smashed gem, each a spinning splinter. Drawn for 1024x768 at 48x48; the\n"
                     "    board loads it at half its own scale.",
                     {&sheet});
}

} // namespace ImageGen
