// Draws the board without a window into PNG files: boards of 5 x 5, 15 x 15 and 32 x 32 shown as
// the game shows them (scale chosen to fit, reveal sweep, hints), and the effects gallery at its
// named moments (a board appearing, gems uncovered, traps glowing, tiles shattering, highlights,
// tiles falling), each at 640 x 480 and 1024 x 768. Usage: boarddump <folder> [<game data folder>].

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Signal.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardEffectsGallery.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"

namespace {

constexpr uint32_t kStartTicks = 100000;
// Time moves in whole steps of this length: 1200 ms take 75 frames, and any remainder costs one
// frame more.
constexpr int32_t kFrameMs = 16;
// Bounds the wait for a board that does not stop playing: at 16 ms a frame, at most 313 frames.
constexpr int32_t kPlayOutLimitMs = 5000;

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
    // The width as a share of 1024: 640 / 1024 = 0.625.
    float scale;
};

// The engine's resources, a screen surface and a frame clock for one screen size.
class TDumpWorld
{
public:
    TDumpWorld(const TScreen& screen, const std::string& data)
        : factory(screen.width, screen.height, screen.scale), builder(data), surface(screen.width, screen.height),
          root(&surface)
    {
        // The clock goes to this world's starting tick before the first blitter is made, so each
        // picture series begins at the same time whatever ran before it.
        GFX::SetFrameClockFromTicks(ticks);
        parent = new GFX::TCompositeBlitter(&root, 100, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    }
    // The body runs before the members are destroyed, so obsolete blitters go while the root, the
    // surface and the resources still exist.
    ~TDumpWorld() { GFX::TBlitter::DeleteObsoleteBlitters(); }

    // Rounds up to whole frames: 1 ms runs one frame, 20 ms run two, and zero or less runs none.
    void RunFramesFor(int32_t milliseconds, const std::function<void()>& eachFrame = {})
    {
        for (int32_t passed = 0; passed < milliseconds; passed += kFrameMs) {
            ticks += kFrameMs;
            GFX::SetFrameClockFromTicks(ticks);
            // Listeners and the callback act at the new time before the tree advances, so what
            // they change is taken up in the same frame. Obsolete blitters are deleted last, when
            // the walk over the tree is done.
            frames->Emit();
            if (eachFrame)
                eachFrame();
            root.AdvanceTo(GFX::TMyTime::Now(), false);
            GFX::TBlitter::DeleteObsoleteBlitters();
        }
    }

    // The host's callbacks keep a pointer to this world, so the visuals must not be used after it
    // is gone.
    std::shared_ptr<NoNo::TBoardVisuals> MakeVisuals(int32_t height, float scale)
    {
        auto visuals = std::make_shared<NoNo::TBoardVisuals>(nullptr, height);
        visuals->SetSurfaceScale(scale);
        NoNo::TBoardHost host;
        // Any length from 1 to 16 ms means exactly one frame here.
        host.frameTick = [this]() { RunFramesFor(1); };
        // This loop's frames advance the board's playback.
        host.connectFrames = [this](GFX::TTrackableListener& listener, std::function<void()> advance) {
            frames->Connect(&listener, std::move(advance));
        };
        visuals->SetHost(host);
        return visuals;
    }

    // The frames until the board has played what it plays (at most a few seconds).
    void PlayOut(NoNo::TBoard& board)
    {
        // Asks the board anew before each frame; when the limit is reached, the dump simply goes
        // on with the board as it stands.
        for (int32_t passed = 0; passed < kPlayOutLimitMs && NoNo::TBoardView(board).IsPlaying(); passed += kFrameMs)
            RunFramesFor(kFrameMs);
    }

    // A dim temple floor behind the board, so its edges and shadows read as they do in the game.
    void PaintFloor()
    {
        const int32_t width = surface.GetRect().width;
        const int32_t height = surface.GetRect().height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // Shade grows from 18 at the top to 39 at the bottom, plus 3 on every other
                // 48-pixel square. The top left pixel gets red 28, green 32 and blue 18; with a
                // largest shade of 42 no channel can spill into its neighbour.
                const int32_t shade = 18 + (y * 22) / height + (((x / 48) + (y / 48)) % 2) * 3;
                surface.SetPixel(x, y, uint32_t((shade + 10) << 16 | (shade + 14) << 8 | shade));
            }
    }

    // Takes the picture at the time of the last frame; the tick count does not move, so saving
    // does not shift the animation.
    bool Save(const std::string& path)
    {
        root.AdvanceTo(GFX::TMyTime::Now(), true);
        // The floor covers the whole surface, wiping the previous picture, and must come before
        // the blitters are drawn over it.
        PaintFloor();
        GFX::FullReblit(root);
        const int32_t width = surface.GetRect().width;
        const int32_t height = surface.GetRect().height;
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        if (bitmap == nullptr)
            return false;
        for (int32_t y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t pixel = surface.GetPixel(x, y);
                // Surface pixels hold blue in the lowest byte, then green, then red; the cast cuts
                // out one byte, and FreeImage's constants give its place in the row.
                row[x * 3 + FI_RGBA_BLUE] = BYTE(pixel);
                row[x * 3 + FI_RGBA_GREEN] = BYTE(pixel >> 8);
                row[x * 3 + FI_RGBA_RED] = BYTE(pixel >> 16);
            }
        }
        const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
        // The bitmap belongs to this function and is freed whether or not the file could be
        // written.
        FreeImage_Unload(bitmap);
        std::printf("%s\n", path.c_str());
        return saved;
    }

    uint32_t ticks = kStartTicks;
    // Emitted on each of this loop's frames.
    std::shared_ptr<GFX::TSignal0> frames = std::make_shared<GFX::TSignal0>();
    TScreenFactory factory;
    // Widened before the shift, because 2 << 30 does not fit a 32-bit int.
    GFX::TResManager manager{uint64_t(2) << 30, uint64_t(1) << 30};
    GFX::TResArchiveContainer container;
    GFX::TResourceBuilder builder;
    // The root is built on this surface, so the surface must be declared first; it is then also
    // destroyed after the root.
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    GFX::TCompositeBlitter* parent = nullptr;
};

// A picture with runs of several lengths in four colours, so every hint has numbers to show.
void Paint(NoNo::TBoard& board)
{
    const int32_t w = board.GetWidth();
    const int32_t h = board.GetHeight();
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            // Doubled distances from the centre stay whole numbers for even and odd sides alike.
            const int32_t dx = 2 * x - (w - 1);
            const int32_t dy = 2 * y - (h - 1);
            // On a 5 x 5 board the ring takes squared distances from 6 to 25: field (0, 1) has 16
            // + 4 = 20 and is in, corner (0, 0) has 32 and is out.
            const bool ring = dx * dx + dy * dy <= w * h && dx * dx + dy * dy >= (w * h) / 4;
            // The cross puts at least one gem into every row and column, also where the ring
            // leaves none.
            const bool cross = x == w / 2 || y == h / 2;
            // Colours change in 3 x 3 squares: field (4, 2) gives 1 + 0 = 1, yellow.
            const int32_t colour = (x / 3 + y / 3) % 4;
            using enum NoNo::TFieldState;
            board.GetField(x, y)->SetState(ring || cross ? (colour == 0   ? Red
                                                            : colour == 1 ? Yellow
                                                            : colour == 2 ? Blue
                                                                          : Pink)
                                                         : Blank);
        }
    // Comes after the loops, when all fields of every line have their state.
    board.RefreshAllLines();
}

bool DumpBoard(const TScreen& screen, const std::string& data, int32_t side, const std::string& path)
{
    TDumpWorld world(screen, data);
    // The scales are shared by all boards, so they are reset here to keep the previous board's
    // choice out of this one.
    NoNo::TBoardView::SharedScales() = NoNo::TBoardScales();
    // Declared after the world and so destroyed before it, as the board's visuals call back into
    // the world.
    NoNo::TBoard board;
    board.Resize(uint32_t(side), uint32_t(side));
    Paint(board);
    board.SetLooks(world.MakeVisuals(screen.height, screen.scale));
    NoNo::TBoardView(board).ShowOnScreen(GFX::TMyRect(0, 0, screen.width, screen.height), world.parent, 0,
                                         {.colourSet = 2});
    world.PlayOut(board);
    // Play: the covered board with the picture's gems of the upper half uncovered.
    board.SetFieldsDisplayMode(NoNo::kDisplayPlay);
    // Half the side is rounded down: 2 rows of 5, 7 of 15, 16 of 32.
    for (int32_t y = 0; y < side / 2; ++y)
        for (int32_t x = 0; x < side; ++x)
            if (board.GetField(x, y)->IsGem())
                board.GetField(x, y)->SetMark(NoNo::TFieldMark::Gem);
    world.RunFramesFor(1200);
    const bool saved = world.Save(path);
    std::printf("  %dx%d board: scale %.3f, cell %d, gap %d\n", side, side,
                double(NoNo::TBoardView::SharedScales().board), CellSizeOf(board), GeometryOf(board).gap);
    NoNo::TBoardView(board).RemoveAllVisuals();
    // One more frame clears away what the removal made obsolete while the board is still there.
    world.RunFramesFor(kFrameMs);
    return saved;
}

int DumpGallery(const TScreen& screen, const std::string& data, const std::string& folder, const std::string& size)
{
    TDumpWorld world(screen, data);
    NoNo::TBoardView::SharedScales() = NoNo::TBoardScales();
    int failures = 0;
    {
        NoNo::TBoardEffectsGallery gallery(world.MakeVisuals(screen.height, screen.scale));
        gallery.Start(world.parent, GFX::TMyRect(0, 0, screen.width, screen.height));
        for (const NoNo::TBoardEffectsGallery::TMoment& moment : NoNo::TBoardEffectsGallery::GetMoments()) {
            // Waits only for what is left until the moment, so moments must come in rising order.
            // The wait may end up to 15 ms late, but the next one is measured from the gallery's
            // own time, so the lateness does not add up.
            world.RunFramesFor(moment.atMs - gallery.GetLoopTime(), [&gallery]() { gallery.Update(); });
            failures += !world.Save(folder + "gallery-" + moment.name + "-" + size + ".png");
        }
        gallery.Stop();
    }
    // Runs after the gallery is destroyed, so that blitters it gave up are deleted before the
    // world ends.
    world.RunFramesFor(kFrameMs);
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: boarddump <folder> [<game data folder>]\n");
        return 2;
    }
    // The folder must exist already, since nothing here creates it.
    const std::string folder = std::string(argv[1]) + "/";
    const std::string data = argc > 2 ? std::string(argv[2]) + "/" : std::string(MARROWDALE_GAME_DATA_DIR "/");
    FreeImage_Initialise(FALSE);
    // Static because the raster operations are given bare pointers into these tables.
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
    GFX::SetReblitStrategy(nullptr);

    int failures = 0;
    for (const TScreen screen : {TScreen{640, 480, 0.625f}, TScreen{1024, 768, 1.0f}}) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        for (const int32_t side : {5, 15, 32})
            failures +=
                !DumpBoard(screen, data, side,
                           folder + "board-" + std::to_string(side) + "x" + std::to_string(side) + "-" + size + ".png");
        failures += DumpGallery(screen, data, folder, size);
    }
    FreeImage_DeInitialise();
    // Each picture that could not be saved counts as one failure, and any failure makes the exit
    // code 1; 2 is kept for wrong usage.
    return failures == 0 ? 0 : 1;
}
