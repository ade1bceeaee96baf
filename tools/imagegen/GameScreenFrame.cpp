// The game screen's frame: the carved wall around the board with the plates of the head-up display,
// the time-lapse window at the lower right (sky, temple, window glow, clouds, lightning), the sun
// that crosses it, the golden doors that close it, the fifteen temple carvings, and the stone faces
// of the wall that come alive now and then (gargoyle eyes, tongue, jaw, teeth) with the butterflies.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/GameScreenArt.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

constexpr float kPi = 3.14159265f;
using P = GameScreenPlaces;

// Joints of laid stone blocks: rows of 64 px, each row's blocks shifted by half a block.
Mask BlockJoints(int width, int height, const Noise& noise)
{
    Mask joints(width, height);
    joints.Apply([&](int x, int y, float) {
        const int row = y / 64;
        // Blocks are 96 px wide, so 48 is the half block. At y = 70 the row is 1 and x = 48 gives
        // bx = 0, a joint, where row 0 has the middle of a block.
        const int shift = (row % 2) * 48;
        const int bx = (x + shift) % 96, by = y % 64;
        const float wobble = noise.Fbm(float(x) * 0.05f, float(y) * 0.05f, 2) * 2.0f;
        const float dx = std::min(float(bx), float(96 - bx)) + wobble,
                    dy = std::min(float(by), float(64 - by)) + wobble;
        // The nearer of the upright and the level joint decides. The mask is full up to a distance
        // of 0.6 px and gone at 1.6 px; the wobble added to both distances makes the line uneven.
        return Clamp01(1.6f - std::min(dx, dy));
    });
    return joints;
}

void PaintPlate(Canvas& canvas, const Noise& noise, const Box& box, float radius, float moss)
{
    const Mask shape = RoundedBox(canvas, box, radius);
    // The shadow goes down before the slab, which then covers all of it but the part that sticks
    // out to the lower right.
    PaintDropShadow(canvas, shape, 3, 5, 5.0f, 0.6f);
    PaintStoneSlab(canvas, shape, noise, 5.0f, moss);
}

void PaintFramedRecess(Canvas& canvas, const Box& box, float radius)
{
    // The gold lies outside the box, from 7 px to 2 px beyond it, so callers must leave that room:
    // the board's recess at x 25 has its rim starting at x 18. The recess is painted afterwards
    // and fills the box itself.
    PaintGoldRim(canvas, {box.left - 7, box.top - 7, box.right + 7, box.bottom + 7}, radius + 6,
                 {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}, radius + 1, 0.95f);
    PaintRecess(canvas, box, radius, Hex(0x2A2418), Hex(0x15120C));
}

// A stone face with hollow eyes; (cx, cy) its centre, r its size. The eyes are where the glow plays.
void PaintStoneFace(Canvas& canvas, const Noise& noise, float cx, float cy, float r, bool horns)
{
    Mask head(canvas.Width(), canvas.Height());
    // All measures are fractions of r, so one routine serves the large face and the small
    // gargoyle.
    AddEllipse(head, cx, cy, r, r * 1.05f);
    if (horns) {
        AddStroke(head, {{cx - r * 0.7f, cy - r * 0.6f}, {cx - r * 1.2f, cy - r * 1.3f}}, r * 0.35f, r * 0.05f);
        AddStroke(head, {{cx + r * 0.7f, cy - r * 0.6f}, {cx + r * 1.2f, cy - r * 1.3f}}, r * 0.35f, r * 0.05f);
    }
    PaintDropShadow(canvas, head, 3, 5, 5.0f, 0.6f);
    PaintStoneSlab(canvas, head, noise, r * 0.25f, 0.35f);
    Mask sockets(canvas.Width(), canvas.Height());
    // FaceFrames paints its glowing eyes over these sockets with numbers of its own. At r = 46 the
    // offsets here are about 17.5 and 6.9 px, against 17 and 7 there, so a change to these
    // fractions has to be repeated in that function.
    AddEllipse(sockets, cx - r * 0.38f, cy - r * 0.15f, r * 0.2f, r * 0.14f);
    AddEllipse(sockets, cx + r * 0.38f, cy - r * 0.15f, r * 0.2f, r * 0.14f);
    canvas.Paint(sockets, Hex(0x120C08), 0.9f);
    Mask brow(canvas.Width(), canvas.Height());
    AddStroke(brow, {{cx - r * 0.65f, cy - r * 0.38f}, {cx, cy - r * 0.22f}, {cx + r * 0.65f, cy - r * 0.38f}},
              r * 0.12f, r * 0.12f);
    canvas.Paint(Blur(brow, 1.5f), Palette::kStoneLight, 0.5f);
    Mask mouth(canvas.Width(), canvas.Height());
    AddRoundedRect(mouth, cx - r * 0.45f, cy + r * 0.3f, cx + r * 0.45f, cy + r * 0.62f, r * 0.12f);
    canvas.Paint(mouth, Hex(0x120C08), 0.92f);
}

// The gem niche waits for the level's gems: a bowl carved into its floor and, above it, the six cuts
// of the gems engraved faintly in a row, so the empty niche tells what it is for.
void PaintGemNicheCarving(Canvas& canvas, const Box& niche)
{
    const float cx = (niche.left + niche.right) * 0.5f;
    Mask carving(canvas.Width(), canvas.Height());
    // The bowl: a shallow dish on a foot.
    std::vector<Point> rim;
    // Half an ellipse from left to right. The sine is added to y, which grows downwards, so the
    // curve hangs below its ends: they lie 58 px above the niche's floor and the lowest point 28
    // px above it, just where the foot begins.
    for (int i = 0; i <= 16; ++i) {
        const float a = float(i) / 16.0f * kPi;
        rim.push_back({cx - std::cos(a) * 86.0f, niche.bottom - 58.0f + std::sin(a) * 30.0f});
    }
    AddStroke(carving, rim, 3.0f, 3.0f);
    AddStroke(carving, {{cx - 86.0f, niche.bottom - 58.0f}, {cx + 86.0f, niche.bottom - 58.0f}}, 3.0f, 3.0f);
    AddStroke(carving, {{cx - 22.0f, niche.bottom - 18.0f}, {cx + 22.0f, niche.bottom - 18.0f}}, 3.0f, 3.0f);
    AddStroke(carving, {{cx, niche.bottom - 28.0f}, {cx, niche.bottom - 18.0f}}, 3.0f, 3.0f);
    // Six engraved gem outlines: hexagon, round, rhombus, emerald, pear and trillion.
    const float rowY = niche.top + 34.0f, step = 36.0f, r = 11.0f;
    // Places the corners on a circle of radius r, the first one at the top. `turn` is a part of a
    // full turn and `squash` narrows the shape sideways but not in height.
    const auto outline = [&](float x, int corners, float turn, float squash) {
        std::vector<Point> points;
        for (int i = 0; i <= corners; ++i) {
            // The remainder makes the last point equal the first, so the outline closes exactly.
            const float a = (float(i % corners) / float(corners) + turn) * 2.0f * kPi - kPi / 2.0f;
            points.push_back({x + std::cos(a) * r * squash, rowY + std::sin(a) * r});
        }
        AddStroke(carving, points, 2.0f, 2.0f);
    };
    // Six shapes have five steps between them, so starting 2.5 steps to the left centres the row:
    // for the niche from 772 to 1016, cx is 894 and the shapes stand from x 804 to 984.
    const float first = cx - step * 2.5f;
    outline(first, 6, 0.0f, 1.0f);
    outline(first + step, 16, 0.0f, 1.0f);
    outline(first + step * 2.0f, 4, 0.0f, 0.85f);
    // A turn of 0.0625 is half the angle between two of the eight corners, which gives this cut a
    // flat top instead of a point.
    outline(first + step * 3.0f, 8, 0.0625f, 0.7f);
    outline(first + step * 4.0f, 12, 0.0f, 0.8f);
    outline(first + step * 5.0f, 3, 0.0f, 1.1f);
    // Cut in: dark in the groove, a thin light edge below it.
    canvas.Paint(Shift(carving, 1, 1), Palette::kStoneLight, 0.18f);
    // The dark groove comes after the light copy shifted by (1, 1), so that the light shows just
    // along the lower right edge.
    canvas.Paint(carving, Hex(0x080604), 0.55f);
}

// Paints from back to front on one canvas: wall, recesses and plates, faces, window opening, and
// the vines last so that they hang over the rest. Moving a call changes what covers what.
Canvas PaintBackground()
{
    // Must stay the cell size of the sheet "game-wall", or AddImage throws.
    const int w = 1024, h = 768;
    Canvas canvas(w, h);
    const Noise noise(0x6A3E51u);
    const Mask joints = BlockJoints(w, h, noise);
    canvas.PaintAll([&](int x, int y) {
        Rgb c = Scale(StoneColour(noise, float(x), float(y), -0.25f), 0.78f);
        // A little green where the damp gathers at the bottom.
        c = Mix(c, MossColour(noise, float(x), float(y)),
                SmoothStep(0.55f, 0.8f, noise.Fbm(x * 0.01f, y * 0.02f, 3)) * (0.25f + 0.35f * float(y) / float(h)));
        // Mortar is mixed in after the moss, so the joints stay visible through the green.
        return Mix(c, Palette::kMortar, joints.At(x, y) * 0.8f);
    });
    // The board's sunken court with its gold rim.
    PaintFramedRecess(
        canvas, {float(P::kBoardLeft), float(P::kBoardTop), float(P::kBoardRight), float(P::kBoardBottom)}, 14.0f);
    // The right column: score plate, tool plate, the gem pile's niche.
    PaintPlate(canvas, noise, {712, 10, 1016, 100}, 16, 0.5f);
    PaintPlate(canvas, noise, {712, 110, 1016, 330}, 16, 0.3f);
    // Has to come before the gargoyle: this rim starts at x 765, while the gargoyle's head reaches
    // x 770 and its right horn about x 776, both lying over the gold.
    PaintFramedRecess(canvas, {772, 346, 1016, 578}, 12.0f);
    PaintGemNicheCarving(canvas, {772, 346, 1016, 578});
    // The strip under the board: the glue bay, the face, the time plate.
    PaintPlate(canvas, noise, {22, 652, 318, 760}, 14, 0.45f);
    // Sits inside the plate just painted, leaving 14 px of stone at the sides and 12 px above and
    // below.
    PaintRecess(canvas, {36, 664, 304, 748}, 10, Hex(0x2C2216), Hex(0x18120C));
    PaintPlate(canvas, noise, {500, 652, 748, 760}, 14, 0.45f);
    // Stands between the plates that end at x 318 and begin at x 500. FaceFrames counts on the
    // radius 46 here and on 28 for the gargoyle.
    PaintStoneFace(canvas, noise, 410.0f, 706.0f, 46.0f, false);
    // The gargoyle between the board and the gem niche.
    PaintStoneFace(canvas, noise, 742.0f, 460.0f, 28.0f, true);
    // The time-lapse window's carved opening.
    const Box window{float(P::kWindowLeft), float(P::kWindowTop), float(P::kWindowLeft + P::kWindowWidth),
                     float(P::kWindowTop + P::kWindowHeight + 20)};
    // The window's top plus its height, 591 + 177, is already 768, the picture's lower edge. The
    // 20 px added to the box push the bottom of the rim out of the picture, so the opening runs
    // down to the edge without gold below it.
    PaintGoldRim(canvas, {window.left - 9, window.top - 9, window.right + 9, window.bottom + 9}, 18,
                 {window.left - 1, window.top - 1, window.right + 1, window.bottom + 1}, 10, 1.0f);
    canvas.Paint(RoundedBox(canvas, window, 10), Hex(0x0A0806));
    // Vines over the wall edges.
    Mask vines(w, h);
    for (int i = 0; i < 14; ++i) {
        const float x0 = noise.Random(i, 7) * float(w), len = 60.0f + noise.Random(i, 8) * 120.0f;
        // Vines with an even number hang from the top edge, the others climb from the bottom.
        const bool top = i % 2 == 0;
        const float y0 = top ? 0.0f : float(h);
        std::vector<Point> stem;
        for (int k = 0; k <= 6; ++k) {
            const float t = float(k) / 6.0f;
            // The stem sways with the sine but spans just 0.4 of len: a len of 100 reaches 40 px
            // into the picture.
            stem.push_back(
                {x0 + std::sin(t * 5.0f + float(i)) * 10.0f, top ? y0 + t * len * 0.4f : y0 - t * len * 0.4f});
        }
        AddStroke(vines, stem, 4.0f, 1.5f);
        // Leaves sit at the five inner points, not at the root or the tip. Each turns 1.7 radians
        // further than the last, so they point to different sides.
        for (int k = 1; k < 6; ++k)
            AddLeaf(vines, stem[std::size_t(k)], float(k) * 1.7f + float(i), 16.0f, 7.0f);
    }
    const Mask vineLight = Bevel(vines, 1.0f, -1.0f, -1.0f, 2.0f);
    canvas.Paint(vines, [&](int x, int y) {
        return Scale(MossColour(noise, float(x), float(y)), 0.9f + vineLight.At(x, y) * 0.5f);
    });
    return canvas;
}

// The window's sky at time t (0 noon .. 1 night).
Rgb SkyAt(float t, float height)
{
    const Rgb dayTop = Hex(0x3E90CC), dayLow = Hex(0xF2DEA8);
    const Rgb duskTop = Hex(0x30407A), duskLow = Hex(0xF49A50);
    const Rgb nightTop = Hex(0x060A22), nightLow = Hex(0x1E2A52);
    // Two blends that meet at dusk: t = 0.25 is halfway from day to dusk, t = 0.75 halfway from
    // dusk to night. At t = 0.5 both forms give pure dusk, so the colour does not jump.
    const Rgb top = t < 0.5f ? Mix(dayTop, duskTop, t * 2.0f) : Mix(duskTop, nightTop, t * 2.0f - 1.0f);
    const Rgb low = t < 0.5f ? Mix(dayLow, duskLow, t * 2.0f) : Mix(duskLow, nightLow, t * 2.0f - 1.0f);
    // A height of 0 is the top of the window, 1 the horizon.
    return Mix(top, low, height);
}

// Shared by all four layers, so that frame i shows the same moment in each. It must stay above 1,
// because the time is divided by kLapseFrames - 1.
constexpr int kLapseFrames = 10;

// Paints one layer of the window through all its frames, from noon at t = 0 to night at t = 1.
// Layer 0 fills the whole frame; the others leave the rest of theirs clear so that they can lie
// over it. A number other than 0, 1 or 2 gives the clouds.
std::vector<Canvas> TimeLapseLayer(int layer)
{
    const int w = P::kWindowWidth, h = P::kWindowHeight;
    // One noise for the whole layer, made outside the loop: stars, ridge and clouds keep their
    // shape from frame to frame, and t alone drives the change.
    const Noise noise(0x71AE5u + std::uint32_t(layer));
    std::vector<Canvas> frames;
    for (int i = 0; i < kLapseFrames; ++i) {
        const float t = float(i) / float(kLapseFrames - 1);
        Canvas frame(w, h);
        if (layer == 0) { // sky with stars coming out
            // The factor 1.1 reaches the horizon colour early, at about y 161 of 177; below that
            // the sky has one colour.
            frame.PaintAll([&](int, int y) { return SkyAt(t, Clamp01(float(y) / float(h) * 1.1f)); });
            // The stars' places depend on s alone, so they stand still. They are invisible until t
            // = 0.55, which leaves the first five frames without stars, and they keep to the upper
            // 60 percent.
            for (int s = 0; s < 40; ++s)
                frame.Blend(int(noise.Random(s, 1) * float(w)), int(noise.Random(s, 2) * float(h) * 0.6f),
                            Hex(0xFFFFF0), SmoothStep(0.55f, 1.0f, t) * (0.4f + 0.6f * noise.Random(s, 3)));
        } else if (layer == 1) { // hills and the temple, darkening
            Mask land(w, h), temple(w, h);
            land.Apply([&](int x, int y, float) {
                const float ridge = float(h) * 0.72f - noise.Fbm(float(x) * 0.02f, 1.0f, 3) * 28.0f;
                return SmoothStep(-1.0f, 1.0f, float(y) - ridge);
            });
            for (int step = 0; step < 4; ++step) {
                // Each step is 20 px narrower and 15 px higher than the one before, and all run
                // down to the same foot, so the overlapping boxes leave no gaps.
                const float half = 46.0f - float(step) * 10.0f, top = float(h) * 0.72f - float(step + 1) * 15.0f;
                AddRoundedRect(temple, 150.0f - half, top, 150.0f + half, float(h) * 0.8f, 1.5f);
            }
            // Falls from 1 at noon to 0.2 at night, so hills and temple never go fully black.
            const float light = 1.0f - t * 0.8f;
            frame.Paint(land, [&](int x, int y) {
                return Scale(Mix(Palette::kMoss, Palette::kMossDark, noise.Fbm(x * 0.05f, y * 0.05f, 2)), light);
            });
            // The remainder darkens two rows in every 15, the height of one step, like courses of
            // stone.
            frame.Paint(temple,
                        [&](int, int y) { return Scale(Palette::kStone, light * ((y % 15) < 2 ? 0.8f : 1.0f)); });
        } else if (layer == 2) { // the temple's windows light up at dusk
            // These places repeat the temple of layer 1, centred on x 150 with its base line at
            // 0.72 of the height. If the temple moves there, the windows have to move here too.
            Mask windows(w, h);
            for (int k = 0; k < 3; ++k)
                AddRoundedRect(windows, 136.0f + float(k) * 10.0f, float(h) * 0.72f - 34.0f, 140.0f + float(k) * 10.0f,
                               float(h) * 0.72f - 26.0f, 1.0f);
            AddRoundedRect(windows, 140.0f, float(h) * 0.72f - 54.0f, 160.0f, float(h) * 0.72f - 48.0f, 1.0f);
            // Dark up to t = 0.35, full from 0.9: frame 3 at t = 0.33 is still clear, frame 4 at
            // 0.44 has the first light.
            const float glow = SmoothStep(0.35f, 0.9f, t);
            frame.Paint(Blur(Dilate(windows, 3.0f), 4.0f), Hex(0xFFB040), glow * 0.7f);
            frame.Paint(windows, Hex(0xFFE890), glow);
        } else { // clouds drifting and reddening
            Mask clouds(w, h);
            for (int c = 0; c < 5; ++c) {
                // Each cloud starts at its own place and drifts 90 px to the right over the run,
                // 10 px a frame. The remainder brings a cloud that passes x 286 back in at -40.
                const float cx = std::fmod(noise.Random(c, 4) * float(w) + t * 90.0f, float(w) + 80.0f) - 40.0f;
                const float cy = 20.0f + noise.Random(c, 5) * 50.0f;
                for (int k = 0; k < 4; ++k)
                    AddEllipse(clouds, cx + float(k) * 14.0f, cy + std::sin(float(k)) * 4.0f, 20.0f, 10.0f);
            }
            // Turns at t = 0.5 like SkyAt, so the clouds are reddest in the same frame as the sky.
            const Rgb tint = t < 0.5f ? Mix(Hex(0xFFFFFF), Hex(0xF8B088), t * 2.0f)
                                      : Mix(Hex(0xF8B088), Hex(0x40486A), t * 2.0f - 1.0f);
            frame.Paint(Blur(clouds, 3.0f), tint, 0.85f);
        }
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> LightningFrames()
{
    const int w = P::kWindowWidth, h = P::kWindowHeight;
    std::vector<Canvas> frames;
    const Noise noise(0xB17Eu);
    for (int i = 0; i < 8; ++i) {
        Canvas frame(w, h);
        // Two flashes: frames 1 and 2 at full strength with 3 fading, then 5 with 6 fading. Frames
        // 0, 4 and 7 stay clear, so the run begins and ends without a bolt.
        const float strength = (i == 1 || i == 2 || i == 5) ? 1.0f : (i == 3 || i == 6 ? 0.4f : 0.0f);
        if (strength > 0.0f) {
            Mask bolt(w, h);
            std::vector<Point> path;
            // Starts at x 80, 120 or 160 depending on the frame, and the noise is keyed by i as
            // well, so the bolt takes a different path in each frame.
            float x = 80.0f + float(i % 3) * 40.0f;
            for (int k = 0; k <= 8; ++k) {
                // Nine points 14 px apart end at y 112, well above the lower edge of the window.
                path.push_back({x, float(k) * 14.0f});
                x += (noise.Random(i, k) - 0.5f) * 30.0f;
            }
            AddStroke(bolt, path, 3.5f, 1.0f);
            frame.Paint(Blur(Dilate(bolt, 4.0f), 6.0f), Hex(0xB8D8FF), 0.6f * strength);
            frame.Paint(bolt, Hex(0xF8FCFF), strength);
        }
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> SunFrames()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 10; ++i) {
        const float t = float(i) / 9.0f;
        Canvas frame(56, 56);
        Mask disc(56, 56), halo(56, 56);
        AddEllipse(disc, 28.0f, 28.0f, 13.0f, 13.0f);
        AddEllipse(halo, 28.0f, 28.0f, 22.0f, 22.0f);
        const Rgb core = Mix(Hex(0xFFF6C0), Hex(0xFF6A2A), t);
        // The halo goes under the disc. Its radius of 22 in a cell with a half width of 28 leaves
        // 6 px for the blur to run out before the edge.
        frame.Paint(Blur(halo, 5.0f), Mix(Hex(0xFFE080), Hex(0xE04020), t), 0.55f);
        frame.Paint(disc, core);
        frames.push_back(frame);
    }
    return frames;
}

// One golden door leaf; the left leaf's hinge is on the left.
Canvas PaintDoor(bool left)
{
    // Two leaves of 123 px make up the window's width of 246, and 177 is its height. A change to
    // GameScreenPlaces needs a matching change here and in the cell size of "game-doors".
    const int w = 123, h = 177;
    Canvas canvas(w, h);
    const Noise noise(left ? 0xD001u : 0xD002u);
    const Mask leaf = RoundedBox(canvas, {0, 0, float(w), float(h)}, 2.0f);
    const Mask light = Bevel(Blur(leaf, 3.0f), 1.0f, -1.0f, -1.0f, 6.0f);
    canvas.Paint(leaf, [&](int x, int y) {
        // The noise is stretched five times as far down as across, which gives upright streaks.
        const float grain = noise.Fbm(float(x) * 0.1f, float(y) * 0.02f, 3);
        return Scale(Mix(Palette::kGold, Palette::kGoldDark, 0.3f + grain * 0.4f), 1.0f + light.At(x, y) * 0.4f);
    });
    // Panels, studs and a ring handle at the meeting edge.
    Mask panels(w, h);
    AddRoundedRect(panels, 14, 14, float(w) - 14, 80, 4);
    AddRoundedRect(panels, 14, 94, float(w) - 14, float(h) - 14, 4);
    // The bevel's direction (1, 1) is the reverse of the one used for the leaf, so the panels look
    // pressed in instead of raised.
    canvas.Shade(Bevel(panels, 1.0f, 1.0f, 1.0f, 3.0f), 0.5f);
    Mask studs(w, h);
    for (int k = 0; k < 5; ++k) {
        AddEllipse(studs, 7.0f, 14.0f + float(k) * 37.0f, 3.0f, 3.0f);
        AddEllipse(studs, float(w) - 7.0f, 14.0f + float(k) * 37.0f, 3.0f, 3.0f);
    }
    canvas.Paint(studs, Palette::kGoldLight);
    Mask ring(w, h);
    // The handle lies 22 px from the edge where the leaves meet: x 101 on the left leaf, x 22 on
    // the right one.
    const float rx = left ? float(w) - 22.0f : 22.0f;
    AddEllipse(ring, rx, 88.0f, 11.0f, 11.0f);
    canvas.Paint(ring, Palette::kGoldDark);
    Mask hole(w, h);
    AddEllipse(hole, rx, 88.0f, 7.0f, 7.0f);
    // The hole is not cut out but painted over in gold, which leaves a dark ring 4 px wide.
    canvas.Paint(hole, Palette::kGold);
    return canvas;
}

// A temple's carving: a round glyph of its own for each of the fifteen temples.
Canvas PaintCarving(int temple)
{
    const int size = 360;
    Canvas canvas(size, size);
    const Noise noise(0xCA7Eu + std::uint32_t(temple) * 31u);
    const float c = float(size) / 2.0f;
    Mask disc(size, size);
    AddEllipse(disc, c, c, 160.0f, 160.0f);
    PaintDropShadow(canvas, disc, 4, 6, 8.0f, 0.5f);
    PaintStoneSlab(canvas, disc, noise, 10.0f, 0.25f + 0.03f * float(temple % 5));
    Mask relief(size, size);
    // Arms run from 3 to 8 and the twist through four values, so the pair repeats after twelve
    // temples: 12, 13 and 14 have the arms of 0, 1 and 2. The larger heart and the turquoise below
    // still tell them apart.
    const int arms = 3 + temple % 6;
    const float twist = 0.2f * float(temple % 4);
    for (int a = 0; a < arms; ++a) {
        const float angle = float(a) / float(arms) * 2.0f * kPi + twist;
        const Point from{c + std::cos(angle) * 40.0f, c + std::sin(angle) * 40.0f};
        const Point mid{c + std::cos(angle + 0.4f) * 90.0f, c + std::sin(angle + 0.4f) * 90.0f};
        const Point to{c + std::cos(angle + 0.1f) * 130.0f, c + std::sin(angle + 0.1f) * 130.0f};
        AddStroke(relief, {from, mid, to}, 16.0f, 6.0f);
        // Odd temples get a knob on each arm. Its centre is 130 px out and its radius 12, so it
        // reaches 142 px and joins the ring, which lies between 138 and 146.
        if (temple % 2 == 1)
            AddEllipse(relief, to.x, to.y, 12.0f, 12.0f);
    }
    AddEllipse(relief, c, c, 30.0f + float(temple % 3) * 6.0f, 30.0f + float(temple % 3) * 6.0f);
    Mask ringOuter(size, size), ringInner(size, size);
    AddEllipse(ringOuter, c, c, 146.0f, 146.0f);
    AddEllipse(ringInner, c, c, 138.0f, 138.0f);
    // Merged into the relief before painting, so arms, centre and ring are cut as one groove and
    // overlaps do not darken twice.
    relief = Max(relief, Subtract(ringOuter, ringInner));
    // Carved in: the grooves lie darker, lit on their lower edges.
    canvas.Paint(relief, Palette::kStoneDark, 0.55f);
    canvas.Shade(Bevel(Blur(relief, 2.0f), 1.0f, 1.0f, 1.0f, 6.0f), 0.7f);
    // The inlay of a renovated temple: gold in the glyph's heart, more the further the player came.
    Mask heart(size, size);
    // Grows from 16 px to 30 px at temple 14. It stays within the round centre of the relief,
    // which is 30, 36 or 42 px.
    AddEllipse(heart, c, c, 16.0f + float(temple), 16.0f + float(temple));
    canvas.Paint(heart,
                 [&](int, int y) { return Mix(Palette::kGoldLight, Palette::kGoldDark, float(y) / float(size)); });
    // Comes after the gold, so from temple 7 on the turquoise tints the heart as well as the
    // grooves.
    if (temple >= 7)
        canvas.Paint(Blur(relief, 1.0f), Palette::kTurquoise, 0.35f);
    return canvas;
}

// A face's live parts, each over the face painted into the wall: the tongue sliding out, the jaw
// dropping, the teeth, glowing eyes.
std::vector<Canvas> FaceFrames(const std::string& part)
{
    // The cell's centre (60, 60) stands for the centre of the face, and the offsets below are
    // measured from it. The size must match the cells of "game-faces".
    const int size = 120;
    const float c = 60.0f;
    std::vector<Canvas> frames;
    for (int i = 0; i < 8; ++i) {
        const float t = float(i) / 7.0f;
        Canvas frame(size, size);
        if (part == "zunge") {
            Mask tongue(size, size);
            // The root stays 22 px below the centre, inside the painted mouth, while the length
            // grows from 2 to 36 px. The tip ends at y 118, just within the cell of 120.
            AddRoundedRect(tongue, c - 12.0f, c + 22.0f, c + 12.0f, c + 24.0f + t * 34.0f, 11.0f);
            frame.Paint(tongue, Mix(Hex(0xB04040), Hex(0xD86060), t));
            frame.Shade(Bevel(tongue, 1.0f, -1.0f, -1.0f, 3.0f), 0.4f);
        } else if (part == "kiefer") {
            Mask jaw(size, size);
            // Top and bottom move together, so the jaw keeps its height of 14 px and drops by
            // another 14.
            AddRoundedRect(jaw, c - 24.0f, c + 20.0f + t * 14.0f, c + 24.0f, c + 34.0f + t * 14.0f, 6.0f);
            // The same seed in each frame keeps the stone's grain from flickering.
            PaintStoneSlab(frame, jaw, Noise(0x4A3u), 3.0f, 0.0f);
        } else if (part == "zaehne") {
            // Five teeth side by side cover 40 px. Their tips lengthen by up to 6 px towards the
            // middle of the run and return, so the first and last frames match.
            Mask teeth(size, size);
            for (int k = 0; k < 5; ++k)
                AddPolygon(teeth, {{c - 20.0f + float(k) * 8.0f, c + 14.0f},
                                   {c - 12.0f + float(k) * 8.0f, c + 14.0f},
                                   {c - 16.0f + float(k) * 8.0f, c + 22.0f + std::sin(t * kPi) * 6.0f}});
            frame.Paint(teeth, Hex(0xEDE4CC));
        } else { // glowing eyes
            Mask eyes(size, size);
            // The gargoyle's radius 28 shrinks the eyes by 28 / 46, which puts them about 10 px
            // from the middle instead of 17. Both radii repeat those given to PaintStoneFace. Any
            // part name not tested above ends up in this branch.
            const float r = part == "augengluehen-wasserspeier" ? 28.0f : 46.0f;
            const float scale = r / 46.0f;
            AddEllipse(eyes, c - 17.0f * scale, c - 7.0f * scale, 8.0f * scale, 6.0f * scale);
            AddEllipse(eyes, c + 17.0f * scale, c - 7.0f * scale, 8.0f * scale, 6.0f * scale);
            // Rises from 0 and falls back to 0. The halo is gone at both ends, but the eyes are
            // still painted there in their dark colour.
            const float glow = std::sin(t * kPi);
            frame.Paint(Blur(Dilate(eyes, 5.0f), 6.0f), Hex(0xFF5A10), glow * 0.7f);
            frame.Paint(eyes, Mix(Hex(0x3A1008), Hex(0xFFD040), glow));
        }
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> ButterflyFrames(const Rgb& wing)
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i) {
        // Goes one way, from open to closed: about 1, 0.90, 0.65, 0.35, 0.10 and 0. The cosine
        // slows the movement at both ends.
        const float open = std::cos(float(i) / 5.0f * kPi) * 0.5f + 0.5f;
        Canvas frame(80, 80);
        Mask wings(80, 80), body(80, 80);
        const float span = 6.0f + 22.0f * open;
        // Each wing's centre is as far from x 40 as its radius, so the inner edge stays at the
        // body while the wing narrows. Fully open, span is 28 and the wings reach from about x 6
        // to x 74 of 80.
        AddEllipse(wings, 40.0f - span * 0.6f, 34.0f, span * 0.6f, 14.0f);
        AddEllipse(wings, 40.0f + span * 0.6f, 34.0f, span * 0.6f, 14.0f);
        AddEllipse(wings, 40.0f - span * 0.45f, 50.0f, span * 0.45f, 9.0f);
        AddEllipse(wings, 40.0f + span * 0.45f, 50.0f, span * 0.45f, 9.0f);
        AddRoundedRect(body, 38.0f, 26.0f, 42.0f, 58.0f, 2.0f);
        PaintDropShadow(frame, wings, 2, 3, 2.0f, 0.4f);
        frame.Paint(wings, [&](int x, int) { return Mix(wing, Palette::kInk, std::fabs(float(x) - 40.0f) / 60.0f); });
        Mask spots(80, 80);
        AddEllipse(spots, 40.0f - span * 0.7f, 32.0f, 3.0f, 3.0f);
        AddEllipse(spots, 40.0f + span * 0.7f, 32.0f, 3.0f, 3.0f);
        frame.Paint(spots, Palette::kCream);
        // The body is painted last to cover the seam between the wings.
        frame.Paint(body, Palette::kInk);
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

// Gathers the painted pictures into sheets, one for each cell size. The sizes written here repeat
// those inside the painters, and AddImage throws when a canvas differs, also for the frames of an
// animation.
std::vector<FrameSheet> PaintGameFrameSheets()
{
    std::vector<FrameSheet> sheets;
    FrameSheet wall("game-wall", 1024, 768, false);
    wall.AddImage("gamescreen-background", PaintBackground());
    // The sheet is moved into the list, so `wall` must not be used after this; the same goes for
    // the sheets below.
    sheets.push_back(std::move(wall));

    // Holds 4 x 10 layer frames and 8 of lightning, 48 pieces. With 248 px for each cell and its
    // margin, Write fits 8 columns into 2048 px and needs 6 rows.
    FrameSheet lapse("game-timelapse", P::kWindowWidth, P::kWindowHeight, false);
    // The order must follow the layer numbers in TimeLapseLayer: sky, land, window glow, clouds.
    const char* layers[] = {"timelapse-hintergrund", "timelapse-vordergrund", "timelapse-fenstergluehen",
                            "timelapse-wolken"};
    for (int layer = 0; layer < 4; ++layer)
        lapse.AddAnimation(layers[layer], TimeLapseLayer(layer));
    lapse.AddAnimation("blitze", LightningFrames());
    sheets.push_back(std::move(lapse));

    FrameSheet sun("game-sun", 56, 56, false);
    sun.AddAnimation("sun_anim", SunFrames());
    sheets.push_back(std::move(sun));

    FrameSheet doors("game-doors", 123, 177, false);
    doors.AddImage("zeitanzeige-tor-links.bmp", PaintDoor(true));
    doors.AddImage("zeitanzeige-tor-rechts.bmp", PaintDoor(false));
    sheets.push_back(std::move(doors));

    FrameSheet carvings("game-carvings", 360, 360, false);
    // The number goes into the resource name and also selects the glyph, so it has to start at 0
    // in both.
    for (int temple = 0; temple < 15; ++temple)
        carvings.AddImage("hintergrund-zierde-" + std::to_string(temple) + ".bmp", PaintCarving(temple));
    sheets.push_back(std::move(carvings));

    FrameSheet faces("game-faces", 120, 120, false);
    // Each string is both the animation's name and the part FaceFrames chooses by. A name changed
    // here but not there would paint glowing eyes.
    for (const char* part : {"zunge", "kiefer", "zaehne", "augengluehen-zaehnemann", "augengluehen-wasserspeier"})
        faces.AddAnimation(part, FaceFrames(part));
    sheets.push_back(std::move(faces));

    FrameSheet butterflies("game-butterflies", 80, 80, false);
    butterflies.AddAnimation("schmetterling1", ButterflyFrames(Palette::kTurquoise));
    butterflies.AddAnimation("schmetterling2", ButterflyFrames(Hex(0xE89A30)));
    butterflies.AddAnimation("schmetterling3", ButterflyFrames(Hex(0x5A6AE0)));
    sheets.push_back(std::move(butterflies));
    return sheets;
}

} // namespace ImageGen
