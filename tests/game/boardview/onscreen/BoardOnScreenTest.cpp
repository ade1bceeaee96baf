// The board laid out on the three screens at sizes from 1 x 1 to 32 x 32, its hints measured in the
// fonts the build generates, and a small board shown with its reveal sweep until every hint stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitManager.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LineBlitter.h"
#include "engine/widgets/TextLayout.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/boardview/HintLooks.h"
#include "game/model/Board.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "tests/game/boardview/onscreen/BoardScreenEngine.h"

namespace NoNo {
namespace {

constexpr uint32_t kStartTicks = 200000;
constexpr int32_t kFrameMs = 16;

const TScreenSize kScreens[] = {{640, 480, 0.625f}, {800, 600, 0.78125f}, {1024, 768, 1.0f}};

// The engine's resources for one screen, with the build's scripts; only the fonts are loaded for
// real unless everything is asked for (tiles cost far more to build than the layout needs).
class TScreenWorld : public TBoardScreenEngine
{
public:
    explicit TScreenWorld(const TScreenSize& size) : TBoardScreenEngine("boardscreen", size, kStartTicks) {}

    // Frames on the fake clock, as the host runs them.
    void RunFramesFor(int32_t milliseconds)
    {
        for (int32_t passed = 0; passed < milliseconds; passed += kFrameMs) {
            ticks += kFrameMs;
            GFX::SetFrameClockFromTicks(ticks);
            frames->Emit();
            root.AdvanceTo(GFX::TMyTime::Now(), false);
            GFX::TBlitter::DeleteObsoleteBlitters();
        }
    }

    TBoardHost Host(bool everything)
    {
        TBoardHost host;
        host.loadScript = [this, everything](const std::string& script, float scale) {
            loaded.push_back(script);
            if (!everything && script != "boardfonts.krc")
                return scale > 0.0f ? scale : 1.0f;
            return builder.LoadResourceScript(script, false, scale);
        };
        host.frameTick = [this]() { RunFramesFor(1); };
        host.connectFrames = [this](GFX::TTrackableListener& listener, std::function<void()> advance) {
            frames->Connect(&listener, std::move(advance));
        };
        return host;
    }

    // The frames until the board has played what it plays.
    void PlayOut(TBoard& board)
    {
        for (int32_t passed = 0; passed < 10000 && TBoardView(board).IsPlaying(); passed += kFrameMs)
            RunFramesFor(kFrameMs);
    }

    uint32_t ticks = kStartTicks;
    std::vector<std::string> loaded;
    // Emitted on each frame: the board's playback listens.
    std::shared_ptr<GFX::TSignal0> frames = std::make_shared<GFX::TSignal0>();
};

// A picture with runs of every length, so every hint has numbers.
void Paint(TBoard& board)
{
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y)
            board.GetField(x, y)->SetState((x * 7 + y * 3) % 5 < 3 ? FieldStateFromNumber(1 + (x + y) % 4)
                                                                   : TFieldState::Blank);
    board.RefreshAllLines();
}

// The painted board of the side, laid out with the screen's looks.
void PaintWithLayoutLooks(TBoard& board, TScreenWorld& world, int32_t side)
{
    auto visuals = std::make_shared<TLayoutVisuals>();
    visuals->SetHost(world.Host(false));
    board.Resize(uint32_t(side), uint32_t(side));
    Paint(board);
    board.SetLooks(visuals);
}

GFX::TMyRect Union(const GFX::TMyRect& a, const GFX::TMyRect& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    const int32_t left = std::min(a.origin.x, b.origin.x);
    const int32_t top = std::min(a.origin.y, b.origin.y);
    const int32_t right = std::max(a.origin.x + a.width, b.origin.x + b.width);
    const int32_t bottom = std::max(a.origin.y + a.height, b.origin.y + b.height);
    return GFX::TMyRect(left, top, right - left, bottom - top);
}

TEST(BoardOnScreen, BoardAndHintsFitEveryScreenAtEverySize)
{
    for (const TScreenSize& screen : kScreens) {
        TScreenWorld world(screen);
        StartNewGameRun();
        for (const int32_t side : {1, 5, 15, 25, 32}) {
            SCOPED_TRACE(std::to_string(screen.width) + " side " + std::to_string(side));
            TBoard board;
            PaintWithLayoutLooks(board, world, side);
            const GFX::TMyRect area(0, 0, screen.width, screen.height);
            TBoardView(board).Draw(area, world.parent, {.colourSet = 2, .sample = true});
            TBoardView(board).RecreateHintVisuals();
            world.RunFramesFor(kFrameMs);

            const float k = TBoardView::SharedScales().board;
            EXPECT_LE(k, 0.7f);
            EXPECT_EQ(CellSizeOf(board), CellSizeFor(k, screen.scale));
            EXPECT_EQ(GeometryOf(board).gap, GapWidthFor(side, screen.scale));
            // Every hint number stands in the area, left of or above the board.
            const GFX::TMyRect first = LayoutOf(board).GetFieldRect(0, 0);
            const GFX::TMyRect last = LayoutOf(board).GetFieldRect(side - 1, side - 1);
            GFX::TMyRect all = GFX::TMyRect(first.origin, last.origin.x + last.width - first.origin.x,
                                            last.origin.y + last.height - first.origin.y);
            int32_t numbers = 0;
            board.ForEachLine([&](const std::shared_ptr<TBoardRow>& line, int32_t orientation) {
                for (const THintBlockBase& block : line->GetHint()->GetBlocks()) {
                    if (Sprite(block).GetBlitter() == nullptr)
                        continue;
                    ++numbers;
                    const GFX::TMyRect rect = Sprite(block).GetRect();
                    all = Union(all, rect);
                    if (orientation == kRowLine)
                        EXPECT_LE(rect.origin.x + rect.width, first.origin.x);
                    else
                        EXPECT_LE(rect.origin.y + rect.height, first.origin.y);
                }
            });
            EXPECT_GT(numbers, 0);
            EXPECT_GE(all.origin.x, 0);
            EXPECT_GE(all.origin.y, 0);
            EXPECT_LE(all.origin.x + all.width, screen.width);
            EXPECT_LE(all.origin.y + all.height, screen.height);
            // Large boards use the room they have.
            if (side >= 25) {
                EXPECT_GE(std::max(float(all.width) / float(screen.width), float(all.height) / float(screen.height)),
                          0.8f);
            }
            // The field under the centre of every field is that field.
            for (int32_t x = 0; x < side; ++x)
                for (int32_t y = 0; y < side; ++y) {
                    const GFX::TMyPoint centre = FieldCentre(*board.GetField(x, y));
                    ASSERT_EQ(FieldAt(board, centre.x, centre.y), board.GetField(x, y));
                }
            TBoardView(board).RemoveAllVisuals();
            world.RunFramesFor(kFrameMs);
        }
    }
}

// A collapse stage keeps the board's scale for its grown board, unless the grown board would leave the
// area: on the smallest screen the first board already fills it.
TEST(BoardOnScreen, AKeptScaleGivesWayWhenTheGrownBoardLeavesItsArea)
{
    struct Case
    {
        TScreenSize screen;
        int32_t first, grown;
        bool kept;
    };
    const Case cases[] = {{kScreens[0], 6, 7, false}, {kScreens[0], 3, 4, true}, {kScreens[2], 3, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + ": " + std::to_string(c.first) + " to " +
                     std::to_string(c.grown));
        TScreenWorld world(c.screen);
        const auto scaled = [&c](int32_t v) { return int32_t(float(v) * c.screen.scale); };
        const GFX::TMyRect area(scaled(24), scaled(45), scaled(660), scaled(594));
        StartNewGameRun();
        TBoard board;
        PaintWithLayoutLooks(board, world, c.first);
        TBoardView(board).Draw(area, world.parent, {.colourSet = 2});
        const float firstScale = TBoardView::SharedScales().board;
        TBoardView(board).RemoveAllVisuals();
        board.Resize(uint32_t(c.grown), uint32_t(c.grown));
        Paint(board);
        TBoardView(board).Draw(area, world.parent, {.colourSet = 2, .keepScale = true});
        EXPECT_EQ(TBoardView::SharedScales().board == firstScale, c.kept);
        const GFX::TMyPoint size = TBoardView(board).GetBoardSize(world.parent, false);
        EXPECT_LT(size.x, area.width);
        EXPECT_LT(size.y, area.height);
        TBoardView(board).RemoveAllVisuals();
        world.RunFramesFor(kFrameMs);
    }
}

// A growing run's board takes the next board's size and picture and is drawn again: where its side
// passes a step of the group gaps, it is fitted with the gaps of its new size, to the scale told for
// that board beforehand (the one its pictures are built ahead at), not to one of its old gaps.
TEST(BoardOnScreen, ABoardGrownPastAGapStepTakesTheScaleToldForItsNewSize)
{
    struct Case
    {
        TScreenSize screen;
        int32_t first, grown;
    };
    const Case cases[] = {{kScreens[2], 9, 10}, {kScreens[2], 14, 15}, {kScreens[1], 9, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + ": " + std::to_string(c.first) + " to " +
                     std::to_string(c.grown));
        ASSERT_NE(GapWidthFor(c.first, c.screen.scale), GapWidthFor(c.grown, c.screen.scale));
        TScreenWorld world(c.screen);
        const auto scaled = [&c](int32_t v) { return int32_t(float(v) * c.screen.scale); };
        StartNewGameRun();
        TBoard board;
        PaintWithLayoutLooks(board, world, c.first);
        TBoardView(board).Draw(GFX::TMyRect(scaled(24), scaled(45), scaled(660), scaled(594)), world.parent,
                               {.colourSet = 2});
        // A smaller area, so that the grown board is fitted anew.
        const GFX::TMyRect area(scaled(24), scaled(45), scaled(480), scaled(440));
        TBoard next;
        PaintWithLayoutLooks(next, world, c.grown);
        const std::optional<float> told = TBoardView(next).PredictScale(area, world.parent, false, false);
        ASSERT_TRUE(told.has_value());
        ASSERT_NE(*told, TBoardView::SharedScales().board) << "the grown board needs a new scale";

        TBoardView(board).RemoveAllVisuals();
        board.Resize(uint32_t(c.grown), uint32_t(c.grown));
        Paint(board);
        TBoardView(board).Draw(area, world.parent, {.colourSet = 2});
        EXPECT_EQ(FloatToString(TBoardView::SharedScales().board, 7), FloatToString(*told, 7));
        EXPECT_EQ(GeometryOf(board).gap, GapWidthFor(c.grown, c.screen.scale));
        TBoardView(board).RemoveAllVisuals();
        world.RunFramesFor(kFrameMs);
    }
}

// Two numbers of one row stand apart by the width of a blank: "1 3" never reads "13". Each number
// knows its block.
TEST(BoardOnScreen, TheNumbersOfARowStandApartByABlank)
{
    for (const TScreenSize& screen : kScreens) {
        TScreenWorld world(screen);
        for (const int32_t side : {6, 15, 32}) {
            SCOPED_TRACE(std::to_string(screen.width) + " side " + std::to_string(side));
            StartNewGameRun();
            TBoard board;
            PaintWithLayoutLooks(board, world, side);
            TBoardView(board).Draw(GFX::TMyRect(0, 0, screen.width, screen.height), world.parent,
                                   {.colourSet = 2, .sample = true});
            TBoardView(board).RecreateHintVisuals();
            world.RunFramesFor(kFrameMs);
            int32_t pairs = 0;
            for (int32_t y = 0; y < side; ++y) {
                TRowHint& hint = *board.GetLine(y, true)->GetHint();
                GFX::TFontBlitter* right = nullptr;
                // The blocks from the last: the number nearest the board first.
                for (auto block = hint.GetBlocks().rbegin(); block != hint.GetBlocks().rend(); ++block) {
                    auto* number = dynamic_cast<GFX::TFontBlitter*>(Sprite(*block).GetBlitter());
                    if (number == nullptr || block->GetKind() != kBlockBlack)
                        continue;
                    EXPECT_EQ(number->GetUserReference(), &*block);
                    if (right != nullptr) {
                        const GFX::TMyRect left = number->GetCurrentRect();
                        const GFX::TMyRect next = right->GetCurrentRect();
                        const int32_t gap = next.origin.x - (left.origin.x + left.width);
                        // At least a quarter of a digit's width (two pixels on the smallest boards).
                        EXPECT_GE(gap, std::max(2, number->GetTextSize("0").x / 4))
                            << "row " << y << ": " << hint.BuildHintText();
                        ++pairs;
                    }
                    right = number;
                }
            }
            EXPECT_GT(pairs, 0);
            TBoardView(board).RemoveAllVisuals();
            world.RunFramesFor(kFrameMs);
        }
    }
}

TEST(BoardOnScreen, SmallNumbersOnLargeBoardsUseTheLargerHintFont)
{
    TScreenWorld world(kScreens[0]);
    StartNewGameRun();
    TBoard board;
    PaintWithLayoutLooks(board, world, 32);
    TBoardView(board).Draw(GFX::TMyRect(0, 0, 640, 480), world.parent, {.colourSet = 2, .sample = true});
    TBoardView(board).RecreateHintVisuals();
    const auto* number =
        dynamic_cast<const GFX::TFontBlitter*>(Sprite(*board.GetLine(3, true)->GetHint()->GetBlock(1)).GetBlitter());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetFontResourceName(), "hints2");
    // The digits keep a readable height on the smallest screen.
    EXPECT_GE(Sprite(*board.GetLine(3, true)->GetHint()->GetBlock(1)).GetRect().height, 8);
    TBoardView(board).RemoveAllVisuals();
}

TEST(BoardOnScreen, HintsAppearAsTheRevealSweepReachesTheirLinesEnd)
{
    TScreenWorld world(kScreens[0]);
    StartNewGameRun();
    auto visuals = std::make_shared<TBoardVisuals>();
    visuals->SetHost(world.Host(true));
    TBoard board;
    board.Resize(5, 5);
    Paint(board);
    board.SetLooks(visuals);
    TBoardView(board).ShowOnScreen(GFX::TMyRect(0, 0, 640, 480), world.parent, 0, {.colourSet = 2, .sample = true});
    world.PlayOut(board);
    EXPECT_EQ(board.GetLastChangeAnimation(), 0);
    // The sweep has played to its end: every field rests, every hint shows its numbers.
    EXPECT_FALSE(TBoardView(board).HasRunningFieldAnimations());
    board.ForEachLine([](const std::shared_ptr<TBoardRow>& line, int32_t) {
        EXPECT_NE(Sprite(*line->GetHint()).GetBlitter(), nullptr);
    });
    // Measuring needs the hint fonts only; the board's own script comes once, at the scale chosen,
    // first of the scripts loaded for drawing.
    ASSERT_GE(world.loaded.size(), 7u);
    EXPECT_EQ(world.loaded[0], "boardfonts.krc");
    EXPECT_EQ(world.loaded[1], "board-processed.krc");
    EXPECT_EQ(std::count(world.loaded.begin(), world.loaded.end(), "board-processed.krc"), 1);
    TBoardView(board).RemoveAllVisuals();
}

TEST(BoardOnScreen, HintsGoStepByStepAndReturnWithTheNextSweep)
{
    TScreenWorld world(kScreens[0]);
    StartNewGameRun();
    auto visuals = std::make_shared<TBoardVisuals>();
    visuals->SetHost(world.Host(true));
    TBoard board;
    board.Resize(1, 1);
    board.GetField(0, 0)->SetState(TFieldState::Orange);
    board.RefreshAllLines();
    board.SetLooks(visuals);
    // A one-field board sweeps and reveals without dividing by zero.
    TBoardView(board).ShowOnScreen(GFX::TMyRect(0, 0, 640, 480), world.parent, 0, {.colourSet = 2, .gaps = false});
    world.PlayOut(board);
    EXPECT_EQ(HintRevealDelayOf(board), 600);
    EXPECT_NE(Sprite(*board.GetLine(0, true)->GetHint()).GetBlitter(), nullptr);
    const uint32_t before = world.ticks;
    TBoardView(board).PlayChangeSequence(10, false, true);
    EXPECT_TRUE(TBoardView(board).IsPlaying()) << "the sequence plays on the frames";
    world.PlayOut(board);
    EXPECT_FALSE(TBoardView(board).IsPlaying());
    EXPECT_EQ(Sprite(*board.GetLine(0, true)->GetHint()).GetBlitter(), nullptr);
    EXPECT_GE(world.ticks - before, 600u);
    EXPECT_EQ(board.GetLastChangeAnimation(), 10);
    TBoardView(board).RemoveAllVisuals();
}

TEST(BoardOnScreen, CompletedHintsFadeAndHighlightsMarchFromTheirNumbers)
{
    TScreenWorld world(kScreens[2]);
    StartNewGameRun();
    TBoard board;
    PaintWithLayoutLooks(board, world, 5);
    TBoardView(board).Draw(GFX::TMyRect(0, 0, 1024, 768), world.parent, {.colourSet = 2});
    TBoardView(board).RecreateHintVisuals();
    world.RunFramesFor(kFrameMs);

    TRowHint& hint = *board.GetLine(1, true)->GetHint();
    ASSERT_NE(Sprite(hint).GetBlitter(), nullptr);
    const auto* number = dynamic_cast<const GFX::TFontBlitter*>(Sprite(*hint.GetBlock(1)).GetBlitter());
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(number->GetAlpha(), 1.0f);
    hint.FadeOut();
    world.RunFramesFor(176);
    EXPECT_GT(number->GetAlpha(), 0.0f);
    EXPECT_LT(number->GetAlpha(), 1.0f);
    world.RunFramesFor(200);
    EXPECT_FLOAT_EQ(number->GetAlpha(), 0.0f);

    // A column's first run, pointed at from its number; the dashes move on.
    THintBlockBase& block = *board.GetLine(0, false)->GetHint()->GetBlock(1);
    ASSERT_EQ(block.GetKind(), kBlockBlack);
    GFX::TCompositeBlitter* highlight =
        AnimateRowHighlight(block, world.parent, 50, true, true, {233, 170, 40, 255}, "hintanim1", false, false);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->GetTag(), "rowhighlight");
    ASSERT_EQ(highlight->GetChildCount(), 4u);
    auto* line = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(0));
    ASSERT_NE(line, nullptr);
    world.RunFramesFor(kFrameMs);
    const int32_t offset = line->GetDashOffset();
    world.RunFramesFor(160);
    EXPECT_NE(line->GetDashOffset(), offset);
    TBoardView(board).RemoveAllVisuals();
}

// The next level of a size the board was fitted to is drawn from the tile pictures the last one
// built: its second entry loads no board script again, on every screen and at the large sizes, however
// far the first entry's scale fell short of filling the game screen's board area.
TEST(BoardOnScreen, TheSecondEntryOfASizeBuildsNoTilePicturesAgain)
{
    for (const TScreenSize& screen : kScreens) {
        TScreenWorld world(screen);
        StartNewGameRun();
        const auto scaled = [&screen](int32_t value) { return int32_t(float(value) * screen.scale); };
        const GFX::TMyRect area(scaled(25), scaled(45), scaled(660), scaled(595));
        for (const int32_t side : {20, 25, 32}) {
            for (int32_t entry = 0; entry < 2; ++entry) {
                SCOPED_TRACE(std::to_string(screen.width) + " side " + std::to_string(side) + " entry " +
                             std::to_string(entry));
                world.loaded.clear();
                TBoard board;
                PaintWithLayoutLooks(board, world, side);
                TBoardView(board).Draw(area, world.parent, {.colourSet = 2});
                if (entry == 1) {
                    EXPECT_TRUE(world.loaded.empty()) << world.loaded.front() << " loaded again";
                }
                const GFX::TMyPoint size = TBoardView(board).GetBoardSize(world.parent, false);
                EXPECT_LT(size.x, area.width);
                EXPECT_LT(size.y, area.height);
                TBoardView(board).RemoveAllVisuals();
                world.RunFramesFor(kFrameMs);
            }
        }
    }
}

// The level editor loads the tile pictures at a scale of its own, straight through the builder: the
// next board of the game loads them back at its own scale instead of drawing the editor's.
TEST(BoardOnScreen, TilesLoadedElsewhereAtAnotherScaleAreLoadedBackForTheNextBoard)
{
    TScreenWorld world(kScreens[2]);
    StartNewGameRun();
    const GFX::TMyRect area(25, 45, 660, 595);
    TBoard board;
    PaintWithLayoutLooks(board, world, 15);
    TBoardView(board).Draw(area, world.parent, {.colourSet = 2});
    const float k = TBoardView::SharedScales().board;
    const auto colour = std::find_if(world.loaded.begin(), world.loaded.end(), [](const std::string& script) {
        return script.rfind("board-", 0) == 0 && script != "board-processed.krc" &&
               script != "board-empty-processed.krc" && script.ends_with("-processed.krc");
    });
    ASSERT_NE(colour, world.loaded.end());
    const std::vector<std::string> tiles = {"board-processed.krc", *colour};
    TBoardView(board).RemoveAllVisuals();

    const float editorScale = k * 0.8f;
    for (const std::string& script : tiles)
        ASSERT_GT(world.builder.LoadResourceScript(script, false, editorScale), 0.0f) << script;

    world.loaded.clear();
    TBoard next;
    PaintWithLayoutLooks(next, world, 15);
    TBoardView(next).Draw(area, world.parent, {.colourSet = 2});
    EXPECT_EQ(TBoardView::SharedScales().board, k);
    for (const std::string& script : tiles) {
        SCOPED_TRACE(script);
        EXPECT_NE(std::find(world.loaded.begin(), world.loaded.end(), script), world.loaded.end()) << "not loaded back";
        // The cache names a scale by its seven-decimal text.
        EXPECT_EQ(FloatToString(world.manager.GetScriptScale(script).value_or(0.0f), 7), FloatToString(k, 7));
    }
    TBoardView(next).RemoveAllVisuals();
}

} // namespace
} // namespace NoNo

namespace NoNo {
namespace {

// The digits' fill as the hint font draws it: the bright pixels inside the dark outline of each glyph
// of the text, placed along the pen. The rectangle they cover.
GFX::TMyRect DigitInk(GFX::TResManager& manager, const std::string& fontName, const std::string& text)
{
    auto& font = dynamic_cast<GFX::TFontResource&>(manager.GetResource(fontName, true));
    int32_t pen = 0;
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const int32_t code : GFX::TextToGlyphCodes(text)) {
        GFX::TFontCharRes* glyph = font.FindGlyph(code);
        if (glyph == nullptr)
            continue;
        glyph->Load();
        const uint8_t* pixels = glyph->GetDIB();
        for (int32_t y = 0; y < glyph->GetHeight(); ++y)
            for (int32_t x = 0; x < glyph->GetWidth(); ++x) {
                const uint8_t* p = pixels + std::ptrdiff_t(y) * glyph->GetPitch() + x * 4;
                if (0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2] < 128.0f)
                    continue;
                left = std::min(left, pen + glyph->GetXOffset() + x);
                right = std::max(right, pen + glyph->GetXOffset() + x + 1);
                top = std::min(top, glyph->GetYOffset() + y);
                bottom = std::max(bottom, glyph->GetYOffset() + y + 1);
            }
        pen += glyph->GetXAdvance();
    }
    if (left > right)
        return {};
    return GFX::TMyRect(left, top, right - left, bottom - top);
}

// Draws a painted board of the size on the game's board area inside the carved frame.
void DrawOnGameArea(TScreenWorld& world, const TScreenSize& screen, TBoard& board, int32_t columns, int32_t rows)
{
    auto visuals = std::make_shared<TLayoutVisuals>();
    visuals->SetHost(world.Host(false));
    board.Resize(uint32_t(columns), uint32_t(rows));
    Paint(board);
    board.SetLooks(visuals);
    const auto scaled = [&](int32_t v) { return int32_t(float(v) * screen.scale); };
    TBoardView(board).Draw(GFX::TMyRect(scaled(25), scaled(45), scaled(660), scaled(595)), world.parent,
                           {.colourSet = 2, .sample = true});
}

// Each board size on the game's board area, its hints as long as its lines allow, the boards one after
// another as a player meets them: the digits the chosen font draws at the chosen scale are at least
// the floor tall and fill at least half a row (the smallest boards: half the row of the hint fonts'
// largest scale), a digit stays inside its row, the widest number a column
// can show ("20" of twenty rows) inside its column, and a larger board never shows taller digits than
// a smaller one, also where the hint font changes (at boards of 7 to 9 fields at 640 x 480 and of 12 to 15
// at 1024 x 768, depending on how much room the numbers take).
TEST(BoardOnScreen, HintDigitsAreAsTallAsTheRoomAllowsOnEveryBoardSize)
{
    struct Case
    {
        int32_t columns, rows;
        int32_t floor640, floor1024;
    };
    // The floors in pixels of a digit's fill (its outline not counted), at 640 x 480 and at 1024 x 768.
    const Case cases[] = {{5, 5, 20, 26},   {7, 7, 16, 24},   {8, 8, 14, 22},  {9, 9, 13, 20},  {10, 10, 13, 17},
                          {12, 12, 11, 16}, {13, 13, 10, 15}, {14, 14, 9, 14}, {15, 15, 9, 14}, {20, 15, 8, 14},
                          {20, 20, 7, 12},  {25, 20, 7, 12},  {30, 25, 5, 9},  {32, 32, 4, 7}};
    for (const TScreenSize& screen : {kScreens[0], kScreens[2]}) {
        TScreenWorld world(screen);
        StartNewGameRun();
        int32_t smallerBoardsDigit = INT32_MAX;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(screen.width) + ": " + std::to_string(c.columns) + " x " +
                         std::to_string(c.rows));
            TBoard board;
            DrawOnGameArea(world, screen, board, c.columns, c.rows);
            const float k = TBoardView::SharedScales().board;
            const std::string font = HintFontName(k, true);
            const GFX::TMyRect digit = DigitInk(world.manager, font, "8");
            const GFX::TMyRect widest = DigitInk(world.manager, font, std::to_string(c.rows));
            const int32_t cell = CellSizeOf(board);
            EXPECT_GE(digit.height, screen.scale < 1.0f ? c.floor640 : c.floor1024);
            // Above the hint fonts' largest scale the digits keep the height they have there.
            const int32_t row = CellSizeFor(std::min(k, kLargestHintFontScale), screen.scale);
            EXPECT_GE(2 * digit.height, row) << font << " at scale " << k;
            EXPECT_LT(digit.height, cell);
            EXPECT_LT(widest.width, cell);
            EXPECT_LE(digit.height, smallerBoardsDigit) << font << " at scale " << k;
            smallerBoardsDigit = std::min(smallerBoardsDigit, digit.height);
            TBoardView(board).RemoveAllVisuals();
            world.RunFramesFor(kFrameMs);
        }
    }
}

// A board size fitted in a new game run shows the same hint digits at the same scale whatever the
// graphics cache held before: nothing of the board's script, or the script built for another size at
// that size's scale (a small board's large scale, a large board's small one), sizes met in either order.
TEST(BoardOnScreen, ABoardSizeShowsTheSameHintDigitsWhateverTheGraphicsCacheHeldBefore)
{
    struct TSize
    {
        int32_t columns, rows;
    };
    const TSize sizes[] = {{20, 20}, {25, 20}, {15, 15}};
    for (const TScreenSize& screen : {kScreens[0], kScreens[2]}) {
        TScreenWorld world(screen);
        // A new game run draws the size: the scale it chose, and the height of a digit there.
        const auto draw = [&](const TSize& size) {
            StartNewGameRun();
            TBoard board;
            DrawOnGameArea(world, screen, board, size.columns, size.rows);
            const float k = TBoardView::SharedScales().board;
            const int32_t digit = DigitInk(world.manager, HintFontName(k, true), "8").height;
            TBoardView(board).RemoveAllVisuals();
            world.RunFramesFor(kFrameMs);
            return std::make_pair(FloatToString(k, 7), digit);
        };
        std::error_code error;
        std::filesystem::remove_all(GFX::TResourceBuilder::GetCacheFolder("board-processed.krc"), error);
        std::vector<std::pair<std::string, int32_t>> fresh;
        for (const TSize& size : sizes)
            fresh.push_back(draw(size));
        for (const TSize& before : {TSize{5, 5}, TSize{32, 32}}) {
            // The cache last held the board's script at the scale of a size met before.
            const float other = std::stof(draw(before).first);
            world.builder.LoadResourceScript("board-processed.krc", false, other);
            for (std::size_t i = std::size(sizes); i-- > 0;) {
                SCOPED_TRACE(std::to_string(screen.width) + ": " + std::to_string(sizes[i].columns) + " x " +
                             std::to_string(sizes[i].rows) + " after the script at " + FloatToString(other, 7));
                EXPECT_EQ(draw(sizes[i]), fresh[i]);
            }
        }
    }
}

} // namespace
} // namespace NoNo
