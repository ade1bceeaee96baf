// The board's resource scripts, as the build generates them, load at the scales the board asks for
// (from a large board on the small screen to a small board on the large one), and every picture,
// animation and font that the board, its fields, its hints and the particle kinds look up by name
// resolves from them.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/AlphaDIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/TextLayout.h"
#include "tests/game/particles/ParticleKindsFixture.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace GFX;

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";

const char* const kColours[] = {"lgreen", "red",  "orange", "yellow", "blue",  "white", "black", "lblue",
                                "purple", "pink", "brown",  "dgreen", "lgrey", "dgrey", "vdgrey"};

// Names built from a field's colour, for every colour and the empty cell.
std::vector<std::string> TileNames()
{
    std::vector<std::string> names;
    std::vector<std::string> colours(std::begin(kColours), std::end(kColours));
    colours.push_back("empty");
    for (const std::string& colour : colours) {
        for (const char* suffix : {"-still.bmp", "-still-disabled.bmp", "-disappear", "-disappear2", "-disappear3",
                                   "-rotate180", "-rotate360-h", "-rotate360-v"})
            names.push_back("platte-" + colour + suffix);
    }
    return names;
}

const char* const kBoardNames[] = {
    "platte-red-withdiamond-still.jpg",
    "platte-red-withdiamond-still-disabled.jpg",
    "platte-unsolved-still.bmp",
    "platte-unsolved-still-disabled.bmp",
    "platte-mouseover-anim-hammer",
    "platte-mouseover-anim-hint",
    "platte-mouseover-anim",
    "visibletrap.bmp",
    "visibletrap-disabled.bmp",
    "computerassumption00.gif",
    "computerassumption01.gif",
    "computerassumption10.gif",
    "Kachel-fragezeichen.jpg",
    "tutorial-trap-hint.bmp",
    "platte-appear",
    "platte-appear2",
    "platte-appear3",
    "trap-glow-anim",
    "platte-glitter",
    "dummy.bmp",
    "tutorial_highlight.jpg",
};

std::vector<std::string> GemNames()
{
    std::vector<std::string> names;
    for (const char* colour : {"yellow", "red", "blue", "green", "pink", "tuerkis"}) {
        names.push_back(std::string("gem-") + colour + "-noglow.bmp");
        names.push_back(std::string("gem-") + colour + "-rotating-noglow.bmp");
        names.push_back(std::string("gemglow-") + colour);
    }
    for (const char* glow : {"orangeglow-rotating.png", "blueglow-rotating.png", "turqoiseglow-rotating.png"}) {
        names.push_back(glow);
        names.push_back(std::string("big-") + glow);
    }
    return names;
}

const char* const kFonts[] = {"hints", "hints-disabled", "hints2", "hints2-disabled", "bonusfont03", "punktabzug"};

class BoardDataTest : public blittertest::BlitterTreeFixture
{
protected:
    void TearDown() override
    {
        blittertest::BlitterTreeFixture::TearDown();
        builder.reset();
        container.reset();
        gameManager.reset();
    }

    // Loads every board script as the board does for its scale k on a screen of scale s, through a
    // fresh cache.
    void LoadBoardAt(float k, float s)
    {
        builder.reset();
        container.reset();
        gameManager.reset();
        gameManager = std::make_unique<TResManager>(uint64_t(4) << 30, uint64_t(2) << 30);
        container = std::make_unique<TResArchiveContainer>();
        builder = std::make_unique<TResourceBuilder>(kDataFolder);
        const struct
        {
            std::string script;
            float scale;
        } loads[] = {{"board-processed.krc", k},
                     {"boardfonts.krc", k},
                     {"board-empty-processed.krc", k},
                     {"bonusfonts.krc", std::max(k, 0.45f * s)},
                     {"board-particles.krc", std::max(k, 0.5f)},
                     {"gems.krc", k},
                     {"gem-fragments.krc", 0.5f * k}};
        for (const auto& load : loads)
            ASSERT_NE(builder->LoadResourceScript(load.script, false, load.scale), 0.0f) << load.script;
        for (const char* colour : kColours)
            ASSERT_NE(builder->LoadResourceScript(std::string("board-") + colour + "-processed.krc", false, k), 0.0f)
                << colour;
    }

    // Every frame of the resource is an image of at least one pixel; returns the first frame's width.
    int ExpectPictures(const std::string& name)
    {
        EXPECT_TRUE(gameManager->HasResource(name)) << name;
        if (!gameManager->HasResource(name))
            return 0;
        TVisResource& resource = gameManager->GetResource(name, true);
        EXPECT_GE(resource.GetFrameCount(), 1) << name;
        int width = 0;
        for (int32_t i = 0; i < resource.GetFrameCount(); ++i) {
            auto* image = dynamic_cast<TColorDIBRes*>(&gameManager->GetResource(resource.GetFrameName(i), true));
            EXPECT_NE(image, nullptr) << name << " frame " << i;
            if (image == nullptr)
                continue;
            EXPECT_GT(image->GetWidth(), 0) << name;
            EXPECT_GT(image->GetHeight(), 0) << name;
            if (i == 0)
                width = image->GetWidth();
        }
        return width;
    }

    TZandrelBlitSurfaceFactory factory;
    testsupport::TempFolder folder{"boarddata"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache"};
    std::unique_ptr<TResManager> gameManager;
    std::unique_ptr<TResArchiveContainer> container;
    std::unique_ptr<TResourceBuilder> builder;
};

TEST_F(BoardDataTest, EveryNamedResourceResolvesAtTheBoardsScales)
{
    // A small board on the large screen, a middling one, a 32 x 32 board at 640 x 480.
    const struct
    {
        float k;
        float s;
    } scales[] = {{0.7f, 1.0f}, {0.4f, 0.78125f}, {0.12f, 0.625f}};
    for (const auto& scale : scales) {
        SCOPED_TRACE(scale.k);
        ASSERT_NO_FATAL_FAILURE(LoadBoardAt(scale.k, scale.s));
        for (const std::string& name : TileNames())
            ExpectPictures(name);
        for (const char* name : kBoardNames)
            ExpectPictures(name);
        for (const std::string& name : GemNames())
            ExpectPictures(name);
        // A tile keeps its design size of 80 pixels times the board scale.
        EXPECT_EQ(ExpectPictures("platte-red-still.bmp"), int(80.0f * scale.k));
        for (const char* fontName : kFonts) {
            SCOPED_TRACE(fontName);
            auto* font = dynamic_cast<TFontResource*>(&gameManager->GetResource(fontName, true));
            ASSERT_NE(font, nullptr);
            for (const char* digit : {"0", "1", "5", "8", "9", " "})
                EXPECT_NE(font->FindGlyph(TextToGlyphCodes(digit)[0]), nullptr) << digit;
        }
        // The particle kinds find every animation of their frame lists.
        for (TDIBParticleFrames* frames : kindtest::AllFrames()) {
            SCOPED_TRACE(frames->GetFrameList());
            ASSERT_NO_THROW(frames->Load(*surface));
            std::vector<std::string> names;
            SplitString(frames->GetFrameList(), ',', names);
            EXPECT_EQ(frames->GetAnimations().size(), names.size());
        }
    }
}

TEST_F(BoardDataTest, HintDigitsStayReadableOnTheLargestBoardAtTheSmallestScreen)
{
    // A 32 x 32 board at 640 x 480 ends near scale 0.12; the board uses "hints2" up to 0.33.
    for (const float k : {0.12f, 0.33f}) {
        SCOPED_TRACE(k);
        ASSERT_NO_FATAL_FAILURE(LoadBoardAt(k, 0.625f));
        auto& font = dynamic_cast<TFontResource&>(gameManager->GetResource("hints2", true));
        const TMyRect digits = font.MeasureText(TextToGlyphCodes("8"), TMyPoint(0, 0));
        EXPECT_GE(digits.height, 8);
        // Never taller than two cells of the board (82 × k).
        EXPECT_LE(digits.height, int(2 * 82 * k));
    }
    ASSERT_NO_FATAL_FAILURE(LoadBoardAt(0.34f, 0.625f));
    auto& font = dynamic_cast<TFontResource&>(gameManager->GetResource("hints", true));
    EXPECT_GE(font.MeasureText(TextToGlyphCodes("8"), TMyPoint(0, 0)).height, 10);
}

// One scaled tile as the screen shows it over the board's dark ground: luminance 0 … 1 a pixel.
struct TTilePixels
{
    int width = 0;
    int height = 0;
    std::vector<float> luminance;
    std::vector<uint32_t> colour;
};

TTilePixels ComposeOverGround(TResManager& manager, const std::string& name, uint32_t ground)
{
    TTilePixels tile;
    auto& image = dynamic_cast<TColorDIBRes&>(manager.GetResource(name, true));
    auto& alpha = dynamic_cast<TAlphaDIBRes&>(manager.GetResource(image.GetAlphaName(), true));
    tile.width = image.GetWidth();
    tile.height = image.GetHeight();
    for (int y = 0; y < tile.height; ++y) {
        for (int x = 0; x < tile.width; ++x) {
            const uint8_t* p = image.GetDIB() + std::ptrdiff_t(y) * image.GetPitch() + x * 4;
            const float a = float(alpha.GetDIB()[std::ptrdiff_t(y) * alpha.GetPitch() + x]) / 255.0f;
            const auto mix = [&](int byte, int shift) {
                return float(p[byte]) * a + float((ground >> shift) & 0xFF) * (1.0f - a);
            };
            const float b = mix(0, 0), g = mix(1, 8), r = mix(2, 16);
            tile.luminance.push_back((0.3f * r + 0.55f * g + 0.15f * b) / 255.0f);
            tile.colour.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
        }
    }
    return tile;
}

void WritePng(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(colour);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(colour >> 8);
            row[x * 3 + FI_RGBA_RED] = BYTE(colour >> 16);
        }
    }
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT)) << path;
    FreeImage_Unload(bitmap);
}

TEST_F(BoardDataTest, TheLargestBoardOnTheSmallestScreenStillShowsSeparateTiles)
{
    // A 32 x 32 board at 640 x 480 near scale 0.12: cells of trunc(82 k + 1) = 10 pixels.
    constexpr float k = 0.12f;
    constexpr int kCell = 10;
    constexpr uint32_t kGround = 0x2A2018;
    ASSERT_NO_FATAL_FAILURE(LoadBoardAt(k, 0.625f));
    std::vector<std::string> tiles = {"platte-unsolved-still.bmp", "platte-empty-still.bmp", "visibletrap.bmp"};
    for (const char* colour : kColours)
        tiles.push_back(std::string("platte-") + colour + "-still.bmp");
    for (const std::string& name : tiles) {
        SCOPED_TRACE(name);
        const TTilePixels tile = ComposeOverGround(*gameManager, name, kGround);
        ASSERT_LE(tile.width, kCell);
        // Across the seam of two equal neighbours, the rim (the tile's last and first columns, the
        // gap pixel between them is the ground) must stand off from the tile's own face: a light
        // edge on one side or a dark one on the other.
        float face = 0.0f, left = 0.0f, right = 0.0f;
        int faceCount = 0, rows = 0;
        for (int y = tile.height / 3; y < tile.height * 2 / 3; ++y, ++rows) {
            for (int x = 2; x < tile.width - 2; ++x, ++faceCount)
                face += tile.luminance[std::size_t(y * tile.width + x)];
            left += tile.luminance[std::size_t(y * tile.width)];
            right += tile.luminance[std::size_t(y * tile.width + tile.width - 1)];
        }
        face /= float(faceCount);
        left /= float(rows);
        right /= float(rows);
        EXPECT_GT(std::max(std::fabs(face - left), std::fabs(face - right)), 0.08f)
            << "face " << face << " left " << left << " right " << right;
    }

    // For a person to look at: MARROWDALE_WRITE_PREVIEWS=1 writes the board as the screen would show it.
    const char* write = std::getenv("MARROWDALE_WRITE_PREVIEWS");
    if (write != nullptr && std::string(write) == "1") {
        const int side = 32 * kCell + 6 * 2 + 8;
        std::vector<uint32_t> board(std::size_t(side) * side, kGround);
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 32; ++y) {
                const std::string& name = tiles[std::size_t((x * 7 + y * 13 + x * y) % int(tiles.size()))];
                const TTilePixels tile = ComposeOverGround(*gameManager, name, kGround);
                const int left = 4 + x * kCell + x / 5 * 2, top = 4 + y * kCell + y / 5 * 2;
                for (int ty = 0; ty < tile.height; ++ty)
                    for (int tx = 0; tx < tile.width; ++tx)
                        board[std::size_t((top + ty) * side + left + tx)] =
                            tile.colour[std::size_t(ty * tile.width + tx)];
            }
        }
        WritePng(std::string(MARROWDALE_TEST_BINARY_DIR) + "/board-32x32-640x480.png", side, side,
                 [&](int32_t x, int32_t y) { return board[std::size_t(y * side + x)]; });
    }
}

} // namespace
