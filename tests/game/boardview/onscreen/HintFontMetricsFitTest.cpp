// A board fitted to its area from the hint fonts' metrics at the scales it tries lands on the scale it
// lands on when the fonts are built at each of them, to the last bit, and builds the fonts fewer times.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitManager.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/HintLooks.h"
#include "game/model/Board.h"
#include "game/model/GameRun.h"
#include "tests/game/boardview/onscreen/BoardScreenEngine.h"

namespace NoNo {
namespace {

constexpr const char* kHintFonts = "boardfonts.krc";

// The engine of one screen with the build's scripts; of the board's scripts only the hint fonts are
// built, and every time they are built is counted.
class TFitWorld : public TBoardScreenEngine
{
public:
    explicit TFitWorld(const TScreenSize& size) : TBoardScreenEngine("hintfontfit", size, 200000) {}

    // A board of the sides whose lines hold runs of every length, with looks that load the fonts alone.
    void Prepare(TBoard& board, int32_t columns, int32_t rows)
    {
        board.Resize(uint32_t(columns), uint32_t(rows));
        for (int32_t x = 0; x < columns; ++x)
            for (int32_t y = 0; y < rows; ++y)
                board.GetField(x, y)->SetState((x * 7 + y * 3) % 5 < 3 ? FieldStateFromNumber(1 + (x + y) % 4)
                                                                       : TFieldState::Blank);
        board.RefreshAllLines();
        auto visuals = std::make_shared<TLayoutVisuals>();
        TBoardHost host;
        host.loadScript = [this](const std::string& script, float scale) {
            if (script != kHintFonts)
                return scale > 0.0f ? scale : 1.0f;
            ++fontBuilds;
            return builder.LoadResourceScript(script, false, scale);
        };
        visuals->SetHost(host);
        board.SetLooks(visuals);
        // Each way to fit starts with no hint font built.
        manager.DestroyScriptResources(kHintFonts);
        fontBuilds = 0;
    }

    int32_t fontBuilds = 0;
};

struct TFitCase
{
    int32_t columns;
    int32_t rows;
};

// The board sizes of the game, from the smallest to the largest, square and not.
const TFitCase kSizes[] = {{5, 5},   {5, 10},  {10, 5},  {10, 10}, {15, 10}, {15, 15}, {20, 15}, {20, 20},
                           {25, 20}, {25, 25}, {30, 25}, {32, 32}, {40, 30}, {45, 45}, {30, 45}};
const TScreenSize kScreens[] = {{640, 480, 0.625f}, {1024, 768, 1.0f}};

GFX::TMyRect GameArea(const TScreenSize& screen)
{
    const auto scaled = [&screen](int32_t v) { return int32_t(float(v) * screen.scale); };
    return {scaled(25), scaled(45), scaled(660), scaled(595)};
}

std::string Name(const TScreenSize& screen, const TFitCase& size, bool sample)
{
    return std::to_string(screen.width) + ": " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
           (sample ? " sample" : "");
}

TEST(HintFontMetricsFit, TheScaleFittedFromMetricsIsTheScaleFittedByBuildingTheFonts)
{
    std::set<std::string> fontsUsed;
    for (const TScreenSize& screen : kScreens) {
        TFitWorld world(screen);
        const GFX::TMyRect area = GameArea(screen);
        for (const TFitCase& size : kSizes)
            for (const bool sample : {false, true}) {
                SCOPED_TRACE(Name(screen, size, sample));
                const int32_t largerSide = std::max(size.columns, size.rows);
                // Today's way: the fonts built at each scale tried, and the metrics measured there too.
                StartNewGameRun();
                TBoard built;
                world.Prepare(built, size.columns, size.rows);
                const auto buildAndMeasure = [&](float scale) {
                    TBoardView(built).LoadBoardScript(kHintFonts, HintFontScale(scale));
                    const std::optional<GFX::TMyPoint> fromMetrics =
                        TBoardView(built).MeasureFromFontMetrics(scale, world.parent, sample);
                    const GFX::TMyPoint measured = TBoardView(built).MeasureAtScale(scale, world.parent, sample);
                    EXPECT_EQ(fromMetrics, std::optional(measured)) << "at " << FloatToString(scale, 9);
                    return measured;
                };
                const float start = TBoardView::StartingScale();
                const float expected = FitBoardScale(start, buildAndMeasure, area, largerSide, screen.scale);
                const int32_t buildsEach = world.fontBuilds;

                // The fit as the board makes it, from metrics.
                StartNewGameRun();
                TBoard fitted;
                world.Prepare(fitted, size.columns, size.rows);
                TBoardView(fitted).Draw(area, world.parent, {.colourSet = 2, .sample = sample});
                const float chosen = TBoardView::SharedScales().board;
                EXPECT_EQ(std::bit_cast<uint32_t>(chosen), std::bit_cast<uint32_t>(expected))
                    << FloatToString(chosen, 9) << " against " << FloatToString(expected, 9);
                // The fonts of the first measure and of the scale chosen; no more.
                EXPECT_LE(world.fontBuilds, 2);
                EXPECT_LE(world.fontBuilds, buildsEach);
                if (buildsEach > 2) {
                    EXPECT_LT(world.fontBuilds, buildsEach);
                }
                fontsUsed.insert(HintFontName(chosen, true) + (chosen > kLargestHintFontScale ? " capped" : ""));
                TBoardView(fitted).RemoveAllVisuals();
                TBoardView(built).RemoveAllVisuals();
                GFX::TBlitter::DeleteObsoleteBlitters();
            }
    }
    // Both hint fonts, and the scales above the fonts' largest, are among the scales chosen.
    EXPECT_EQ(fontsUsed, (std::set<std::string>{"hints", "hints capped", "hints2"}));
}

} // namespace
} // namespace NoNo
