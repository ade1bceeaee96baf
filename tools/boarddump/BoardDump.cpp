// Draws the board's effects into PNG files without a window: a 15 x 15 board appearing, gems being
// uncovered, traps glowing, at 640 x 480 and 1024 x 768, each laid out and scaled as the board
// does it. Usage: boarddump <folder> [<game data folder>].

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardVisuals.h"
#include "game/model/HintHighlightBlitter.h"
#include "game/model/BoardLayout.h"
#include "game/model/BoardSweep.h"

namespace {

constexpr int32_t kSide = 15;
constexpr uint32_t kStartTicks = 100000;

// The screen's scale as the game sets it at start-up.
class TScreenFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    TScreenFactory(int32_t width, int32_t height, float scale) { SetScreenMode(width, height, scale); }
};

struct TScreen
{
    int32_t width;
    int32_t height;
    float scale;
};

// Gem colours in a pattern a player would recognise as a picture, blanks elsewhere.
int32_t StateAt(int32_t x, int32_t y)
{
    const int32_t dx = x - kSide / 2;
    const int32_t dy = y - kSide / 2;
    if (dx * dx + dy * dy <= 16)
        return (x + y) % 2 == 0 ? 1 : 3;
    if (y == kSide - 2 && x > 2 && x < kSide - 3)
        return 4;
    return NoNo::kBlankState;
}

bool SavePng(GFX::TMemoryBlitSurface& surface, const std::string& path)
{
    const int32_t width = surface.GetRect().width;
    const int32_t height = surface.GetRect().height;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (bitmap == nullptr)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(surface.GetBits() + std::ptrdiff_t(y) * surface.GetPitch());
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            row[x * 3 + FI_RGBA_BLUE] = BYTE(source[x]);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(source[x] >> 8);
            row[x * 3 + FI_RGBA_RED] = BYTE(source[x] >> 16);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

// One picture: every field gets the animator the scene picks (given its place in the sweep), the
// clock runs to the moment shown, and the surface is written.
using TSceneAnimator =
    std::function<std::unique_ptr<GFX::TBlitAnimator>(int32_t x, int32_t y, const GFX::TMyTime& sweepStart)>;

// Adds scene parts over the board (highlights) once the tiles stand.
using TSceneOverlay = std::function<void(GFX::TCompositeBlitter& parent)>;

bool DrawScene(const TScreen& screen, const NoNo::TBoardLayout& layout, int32_t stepMs, int32_t showAtMs,
               const TSceneAnimator& animatorFor, const std::string& path, const TSceneOverlay& overlay = {})
{
    GFX::SetFrameClockFromTicks(kStartTicks);
    GFX::TMemoryBlitSurface surface(screen.width, screen.height);
    bool saved = false;
    {
        GFX::TBlitManager root(&surface);
        auto* board = new GFX::TCompositeBlitter(&root, 1000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        for (const NoNo::TSweepStart& turn : NoNo::PlanSweep(kSide, kSide, stepMs)) {
            const GFX::TMyTime start = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), turn.delayMs);
            // A tile whose turn has not come shows nothing until then, as on the board, where the
            // animation is queued behind the look that holds until its start.
            auto* tile = new GFX::TDIBBlitter(board, 1000,
                                              std::make_unique<GFX::TStandingMotor>(layout.GetFieldCentre(turn.x, turn.y)),
                                              std::make_unique<GFX::TDummyBlitAnimator>("dummy.bmp", start),
                                              GFX::THotspot::Centre);
            tile->QueueAnimator(animatorFor(turn.x, turn.y, start));
        }
        if (overlay)
            overlay(*board);
        // Frame ticks as the game runs them, so queued looks take over in turn.
        for (int32_t at = 0; at < showAtMs; at += 16) {
            GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(at));
            root.AdvanceTo(GFX::TMyTime::Now(), false);
            root.Reblit();
        }
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(showAtMs));
        root.AdvanceTo(GFX::TMyTime::Now(), true);
        GFX::FullReblit(root);
        saved = SavePng(surface, path);
    }
    GFX::TBlitter::DeleteObsoleteBlitters();
    return saved;
}

std::unique_ptr<GFX::TBlitAnimator> Animation(const std::string& name, const GFX::TMyTime& start, int32_t ms,
                                              int32_t repeatMode = 0)
{
    return std::make_unique<GFX::TDynamicBlitAnimator>(
        name, std::make_unique<GFX::TLinearTIF>(start, GFX::TMyTime::PlusMilliseconds(start, ms), repeatMode, 1));
}

// A covered board in play whose middle row has just been smashed: fragments and dust fly, the
// traps under them glow.
bool DrawShattering(const TScreen& screen, const NoNo::TBoardLayout& layout, const std::string& path)
{
    GFX::SetFrameClockFromTicks(kStartTicks);
    GFX::TMemoryBlitSurface surface(screen.width, screen.height);
    bool saved = false;
    {
        GFX::TBlitManager root(&surface);
        auto* parent = new GFX::TCompositeBlitter(&root, 1000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        auto visuals = std::make_shared<NoNo::TBoardVisuals>(nullptr, screen.height);
        visuals->SetSurfaceScale(screen.scale);
        NoNo::TBoard board;
        board.Resize(kSide, kSide);
        board.SetLooks(visuals);
        board.SetCellSize(layout.GetCell());
        board.SetGapWidth(layout.GetGap());
        board.SetGaps(true);
        board.SetPosition(layout.GetPosition());
        board.SetParentBlitter(parent);
        board.ForEachField([](const std::shared_ptr<NoNo::TBoardField>& field) { field->SetDisplayMode(NoNo::kDisplayPlay); });
        board.PlaceFields();
        board.CreateFieldBlitters();
        root.AdvanceTo(GFX::TMyTime::Now(), true);
        root.Reblit();
        for (int32_t x = 0; x < kSide; x += 2) {
            NoNo::TBoardField& field = *board.GetField(x, kSide / 2);
            field.SetMark(NoNo::kMarkEmpty);
            visuals->BreakTile(field);
        }
        for (int32_t at = 16; at <= 160; at += 16) {
            GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(at));
            root.AdvanceTo(GFX::TMyTime::Now(), false);
            root.Reblit();
        }
        GFX::FullReblit(root);
        saved = SavePng(surface, path);
        board.RemoveAllVisuals();
    }
    GFX::TBlitter::DeleteObsoleteBlitters();
    return saved;
}

std::string StillTile(int32_t x, int32_t y)
{
    return "platte-" + NoNo::TBoardField::GetColourName(StateAt(x, y)) + "-still.bmp";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: boarddump <folder> [<game data folder>]\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string data = argc > 2 ? std::string(argv[2]) + "/" : std::string(MARROWDALE_GAME_DATA_DIR "/");
    FreeImage_Initialise(FALSE);
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
    GFX::SetReblitStrategy(nullptr);

    int failures = 0;
    for (const TScreen screen : {TScreen{640, 480, 0.625f}, TScreen{1024, 768, 1.0f}}) {
        TScreenFactory factory(screen.width, screen.height, screen.scale);
        // Hints take about a third of the board's side on a 15 × 15 board.
        const int32_t gap = NoNo::GapWidthFor(kSide, screen.scale);
        const auto measure = [&](float scale) {
            const int32_t cell = NoNo::CellSizeFor(scale, screen.scale);
            return NoNo::BoardSizeFor(kSide, kSide, cell, gap, NoNo::HintMarginsFor(cell, 4 * cell, 4 * cell));
        };
        const GFX::TMyRect area(0, 0, screen.width, screen.height);
        const float scale = NoNo::FitBoardScale(screen.scale, measure, area, kSide);
        GFX::TResManager manager(uint64_t(2) << 30, uint64_t(1) << 30);
        GFX::TResArchiveContainer container;
        GFX::TResourceBuilder builder(data);
        builder.LoadResourceScript("board-processed.krc", false, scale);
        builder.LoadResourceScript("board-empty-processed.krc", false, scale);
        builder.LoadResourceScript("board-particles.krc", false, std::max(scale, 0.5f));
        for (const char* colour : {"red", "yellow", "blue"})
            builder.LoadResourceScript(std::string("board-") + colour + "-processed.krc", false, scale);
        const int32_t cell = NoNo::CellSizeFor(scale, screen.scale);
        const GFX::TMyPoint margins = NoNo::HintMarginsFor(cell, 4 * cell, 4 * cell);
        const NoNo::TBoardLayout layout(kSide, kSide, cell, gap, true,
                                        NoNo::CentredBoardPosition(area, measure(scale), margins, cell));
        const int32_t step = NoNo::DefaultSweepStepMs(kSide, kSide);
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);

        // The reveal sweep half way: the top-left corner stands, the bottom-right is still to come.
        failures += !DrawScene(screen, layout, step, 700, [](int32_t, int32_t, const GFX::TMyTime& start) {
            return Animation("platte-appear", start, 350);
        }, folder + "board-appearing-" + size + ".png");
        // Play: the covered board with the gems of the left half uncovered, the column in the middle
        // turning over.
        failures += !DrawScene(screen, layout, 0, 300, [](int32_t x, int32_t y, const GFX::TMyTime& now) {
            const bool gem = StateAt(x, y) != NoNo::kBlankState;
            if (gem && x < kSide / 2)
                return std::unique_ptr<GFX::TBlitAnimator>(std::make_unique<GFX::TDummyBlitAnimator>(StillTile(x, y)));
            if (gem && x == kSide / 2)
                return Animation("platte-" + NoNo::TBoardField::GetColourName(StateAt(x, y)) + "-rotate180", now, 600);
            return std::unique_ptr<GFX::TBlitAnimator>(std::make_unique<GFX::TDummyBlitAnimator>("platte-unsolved-still.bmp"));
        }, folder + "gems-uncovered-" + size + ".png");
        // Traps: the blanks of the top rows revealed, glowing at their brightest.
        failures += !DrawScene(screen, layout, 0, 1000, [](int32_t x, int32_t y, const GFX::TMyTime&) {
            if (StateAt(x, y) == NoNo::kBlankState && y < 4)
                return Animation("trap-glow-anim", GFX::TMyTime::Now(), 2000);
            return std::unique_ptr<GFX::TBlitAnimator>(std::make_unique<GFX::TDummyBlitAnimator>("platte-unsolved-still.bmp"));
        }, folder + "traps-glowing-" + size + ".png");
        // A highlight from a row's number, standing left of the board, to the blue run of that row.
        const int32_t highlightRow = kSide - 2;
        failures += !DrawScene(screen, layout, 0, 400, [](int32_t x, int32_t y, const GFX::TMyTime&) {
            return std::unique_ptr<GFX::TBlitAnimator>(std::make_unique<GFX::TDummyBlitAnimator>(
                StateAt(x, y) == 4 ? StillTile(x, y) : std::string("platte-unsolved-still.bmp")));
        }, folder + "highlights-" + size + ".png", [&](GFX::TCompositeBlitter& parent) {
            NoNo::THighlightRequest request;
            const GFX::TMyPoint anchor = layout.GetRowHintOrigin(highlightRow);
            const int32_t numberSide = layout.GetCell() / 2;
            request.number = GFX::TMyRect(anchor.x - numberSide, anchor.y - numberSide / 2, numberSide, numberSide);
            const GFX::TMyRect first = layout.GetFieldRect(3, highlightRow);
            const GFX::TMyRect last = layout.GetFieldRect(kSide - 4, highlightRow);
            request.covered = GFX::TMyRect(first.origin, last.origin.x + last.width - first.origin.x, first.height);
            request.surfaceScale = screen.scale;
            request.boardScale = scale;
            request.connectorDashesMove = true;
            request.frameDashesMove = true;
            request.colour = {233, 170, 40, 255};
            NoNo::CreateRowHighlight(&parent, 10, request);
        });
        failures += !DrawShattering(screen, layout, folder + "tiles-shattering-" + size + ".png");
        std::printf("%s: board scale %.3f, cell %d, gap %d\n", size.c_str(), double(scale), cell, gap);
    }
    FreeImage_DeInitialise();
    return failures == 0 ? 0 : 1;
}
