/*
 * Paints a temple at dusk by arithmetic alone and shows it as one blitter over the whole screen.
 * On entry the state creates the blitter, whose constructor has TTempleTestScreen::Paint fill a
 * buffer of the surface's size; from then on Draw only copies the parts the tree asks for. On exit
 * the blitter is marked obsolete and left to the tree. Paint works out each pixel from back to
 * front: sky and sun, trees, then the temple.
 */
#include "game/screens/TempleTestScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/host/SDLGameBase.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/Blitter.h"
#include "engine/render/RasterOpKind.h"

namespace NoNo {

namespace {
struct Colour
{
    float r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, float t)
{
    // Fractions outside 0 to 1 give the nearer end colour, so callers need not limit them.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Pack(const Colour& c)
{
    // Clamping keeps a channel from spilling into its neighbour's byte; fractions are cut off.
    // {18, 46, 64} becomes 0x122E40, with the top byte left at 0.
    const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Height of the stepped temple's outline above the ground at column x (0 outside it).
float TempleHeight(float x, float width, float height)
{
    const float centre = width * 0.5f;
    const float distance = std::fabs(x - centre) / (width * 0.32f);
    if (distance > 1.0f)
        return 0.0f;
    // Each terrace outward is 0.06 of the height lower. With width and height 1000, column 680
    // lies 180 from the centre: distance is about 0.56, step 3 and the top about 240.
    const int step = static_cast<int>(distance * 6.0f);
    float top = height * (0.42f - 0.06f * float(step));
    if (distance < 0.12f)
        top += height * 0.08f; // the shrine on the top terrace
    return std::max(top, 0.0f);
}
} // namespace

namespace {
// The picture, painted once at the screen's size and copied row by row where the tree redraws.
class TTemplePictureBlitter : public GFX::TBlitter
{
public:
    TTemplePictureBlitter(GFX::TCompositeBlitter* parent, int32_t width, int32_t height)
        : TBlitter(parent, 10000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)), false), m_width(width),
          m_height(height), m_pixels(size_t(width) * size_t(height))
    {
        TTempleTestScreen::Paint(m_pixels.data(), width, height, width * 4);
    }

    void UpdateState(bool /*fullRedraw*/) override {}
    void RecalcRect() override
    {
        SetCurrentRect(LocalToGlobalRect(GFX::TMyRect(GetPosition(), m_width, m_height), true));
    }
    bool IsTransparent() const override { return false; }
    void SetSurface(GFX::TBlitSurface* /*surface*/) override {}
    const char* GetClassName() const override { return "TTemplePictureBlitter"; }

    void Draw(const GFX::TMyRect& clip) override
    {
        GFX::TBlitSurface* surface = GetSurface();
        if (surface == nullptr)
            return;
        // The area indexes both the buffer and the surface, so it is cut to the clip, the picture
        // and the surface before a row is copied.
        const GFX::TMyRect area = GFX::IntersectRects(GFX::IntersectRects(clip, GetHitRect()), surface->GetRect());
        if (GFX::IsRectEmpty(area))
            return;
        GFX::AbstractVectorCFuncsImpl& copy = GFX::GetRasterOp(GFX::TRasterOpKind::Copy);
        copy.SetPixelCount(area.width);
        for (int32_t row = 0; row < area.height; ++row) {
            const int32_t y = area.origin.y + row;
            // Surface coordinates serve as buffer coordinates because the picture stands at (0,
            // 0).
            const auto* source =
                reinterpret_cast<const uint8_t*>(&m_pixels[size_t(y) * size_t(m_width) + size_t(area.origin.x)]);
            uint8_t* target =
                surface->GetBits() + std::ptrdiff_t(y) * surface->GetPitch() + std::ptrdiff_t(area.origin.x) * 4;
            copy.Copy(source, target);
        }
        surface->GetDirtyTileMap().MarkRect(area);
    }

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};
} // namespace

void TTempleTestScreen::OnEnter()
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Test screen entered");
    GFX::TSDLGameBase* host = GFX::TSDLGameBase::GetSingleton();
    GFX::TBlitManager* root = host != nullptr ? host->GetBlitManager() : nullptr;
    // Without a host, tree or surface nothing is shown and m_picture stays null, which OnExit
    // allows for.
    if (root == nullptr || host->GetScreenSurface() == nullptr)
        return;
    m_picture =
        new TTemplePictureBlitter(root, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight());
}

void TTempleTestScreen::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    if (m_picture != nullptr)
        m_picture->MarkObsolete();
    m_picture = nullptr;
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Test screen left");
}

void TTempleTestScreen::Paint(void* pixels, int width, int height, int pitch)
{
    const Colour skyTop{18, 46, 64};
    const Colour skyGlow{226, 150, 74};
    const Colour jungle{22, 70, 42};
    const Colour jungleDark{10, 38, 24};
    const Colour stone{150, 126, 96};
    const Colour stoneShadow{92, 76, 60};
    const Colour gold{240, 196, 72};
    const Colour moss{84, 128, 62};
    const float w = float(width);
    const float h = float(height);
    const float horizon = h * 0.68f;
    const float sunX = w * 0.5f;
    const float sunY = horizon - h * 0.30f;

    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const float fy = float(y);
        for (int x = 0; x < width; ++x) {
            const float fx = float(x);
            Colour c;
            if (fy < horizon) {
                // The exponent holds the glow near the horizon: halfway down, 0.5 to the power 1.6
                // gives only about 0.33 of it.
                c = Mix(skyTop, skyGlow, std::pow(fy / horizon, 1.6f));
                // Distance from the sun's middle, in radii of a tenth of the height. The disc goes
                // from pure gold to 60 percent sky at its rim; the halo outside starts at about 22
                // percent gold and is gone at 2.2 radii.
                const float sun = std::hypot(fx - sunX, (fy - sunY) * 1.1f) / (h * 0.10f);
                if (sun < 1.0f)
                    c = Mix(gold, c, sun * sun * 0.6f);
                else if (sun < 2.2f)
                    c = Mix(c, gold, (2.2f - sun) * 0.18f);
                // Canopy along the horizon, a soft wave of treetops.
                const float canopy =
                    horizon - h * (0.05f + 0.025f * std::sin(fx * 0.045f) + 0.015f * std::sin(fx * 0.13f + 1.7f));
                // The waves keep the canopy between 0.01 and 0.09 of the height above the horizon,
                // so the divisor stays above zero.
                if (fy > canopy)
                    c = Mix(jungle, jungleDark, (fy - canopy) / (horizon - canopy));
            } else {
                c = Mix(jungle, jungleDark, (fy - horizon) / (h - horizon));
            }
            const float temple = TempleHeight(fx, w, h);
            if (temple > 0.0f && fy > horizon - temple && fy < horizon + h * 0.02f) {
                const bool shadowSide = fx > w * 0.5f;
                // The right half lies in shadow. The upright joints shift by 7 columns with each
                // course of 9 rows: x 0 and 23 in the first course, 16 and 39 in the second.
                c = shadowSide ? stoneShadow : stone;
                // Mortar lines every few pixels, moss creeping up from the ground.
                if (y % 9 == 0 || (x + (y / 9) * 7) % 23 == 0)
                    c = Mix(c, Colour{40, 32, 26}, 0.35f);
                // A fixed pattern, the same at each painting: 4 of every 11 neighbouring pixels in
                // a row turn mossy.
                if (fy > horizon - h * 0.05f && ((x * 7 + y * 3) % 11) < 4)
                    c = Mix(c, moss, 0.6f);
                // The doorway glows with the treasure inside.
                if (std::fabs(fx - w * 0.5f) < w * 0.025f && fy > horizon - h * 0.08f)
                    c = Mix(gold, stoneShadow, (fy - (horizon - h * 0.08f)) / (h * 0.12f));
            }
            row[x] = Pack(c);
        }
    }
}

} // namespace NoNo
