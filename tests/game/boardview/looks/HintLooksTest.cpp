#include "game/boardview/HintLooks.h"
#include "game/boardview/HintHighlight.h"

#include <gtest/gtest.h>

namespace NoNo {
namespace {

TEST(HintLooks, FontsAndTexts)
{
    EXPECT_EQ(HintFontName(0.5f, true), "hints");
    EXPECT_EQ(HintFontName(0.34f, false), "hints-disabled");
    EXPECT_EQ(HintFontName(0.33f, true), "hints2");
    EXPECT_EQ(HintFontName(0.1f, false), "hints2-disabled");
    EXPECT_EQ(HintBlockText(1, 12, true), "12");
    EXPECT_EQ(HintBlockText(2, 1, true), " ");
    EXPECT_EQ(HintBlockText(2, 1, false), "\n");
}

TEST(HintLooks, RowNumbersStandEdgeToEdgeRightToLeft)
{
    const auto places = LayOutHintNumbers({100, 50}, true, 0.5f, {{12, 20}, {6, 20}, {20, 20}});
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0], (THintNumberPlace{{100, 50}, 5, 1}));
    EXPECT_EQ(places[1], (THintNumberPlace{{88, 50}, 5, 2}));
    EXPECT_EQ(places[2], (THintNumberPlace{{82, 50}, 5, 3}));
}

TEST(HintLooks, ColumnNumbersStandBottomToTopAFifthApart)
{
    // x moves right by int(0.5 × 6) = 3; y moves up by int(height × 1.2).
    const auto places = LayOutHintNumbers({100, 50}, false, 0.5f, {{12, 20}, {12, 15}});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], (THintNumberPlace{{103, 50}, 3, 1}));
    EXPECT_EQ(places[1], (THintNumberPlace{{103, 26}, 3, 2}));
    // A line without gems shows one "0" at the start point.
    EXPECT_EQ(LayOutHintNumbers({100, 50}, false, 0.5f, {}), (std::vector<THintNumberPlace>{{{103, 50}, 3, 1}}));
}

TEST(HintHighlight, RowConnectorKeepsToItsRowAndEndsSevenPixelsBesideTheFrame)
{
    const GFX::TMyRect number(40, 100, 10, 20);
    const GFX::TMyRect covered(200, 100, 90, 30);
    const THighlightPaths p = HighlightPathsFor(number, covered, 1.0f, true, false);
    // Above the number, but inside the middle half of the row's fields (100 + 30 / 4): the row above
    // has its numbers just over the row's top.
    EXPECT_EQ(p.start, (GFX::TMyFloatPoint{47.0f, 107.0f}));
    // The middle of the frame's left edge, 7 pixels out.
    EXPECT_EQ(p.end, (GFX::TMyFloatPoint{193.0f, 115.0f}));
    // dx = 146 / 2; the rise of 146 / 5 + 20 stops a quarter of the row inside its top.
    EXPECT_EQ(p.kink, (GFX::TMyFloatPoint{120.0f, 107.0f}));
    EXPECT_EQ(p.frame[0], covered.origin);
    EXPECT_EQ(p.frame[2], (GFX::TMyPoint{290, 130}));
    EXPECT_EQ(p.frame[4], covered.origin);
    const THighlightPaths below = HighlightPathsFor(number, covered, 1.0f, true, true);
    EXPECT_EQ(below.start, (GFX::TMyFloatPoint{47.0f, 123.0f}));
    EXPECT_EQ(below.kink, (GFX::TMyFloatPoint{120.0f, 123.0f}));
    EXPECT_EQ(below.end, (GFX::TMyFloatPoint{193.0f, 115.0f}));
    // Without covered fields there is no row to keep to.
    const THighlightPaths none = HighlightPathsFor(number, GFX::TMyRect(), 1.0f, true, false);
    EXPECT_EQ(none.start, (GFX::TMyFloatPoint{47.0f, 96.0f}));
    EXPECT_EQ(none.end, (GFX::TMyFloatPoint{-7.0f, -7.0f}));
}

TEST(HintHighlight, ColumnConnectorKeepsToItsColumnAndScaledStyles)
{
    const GFX::TMyRect number(100, 20, 10, 20);
    const GFX::TMyRect covered(95, 80, 30, 150);
    const THighlightPaths left = HighlightPathsFor(number, covered, 0.625f, false, false);
    EXPECT_EQ(left.start, (GFX::TMyFloatPoint{102.0f, 34.0f}));
    // The middle of the frame's top edge, int(-7 × 0.625) = -4 above it.
    EXPECT_EQ(left.end, (GFX::TMyFloatPoint{110.0f, 76.0f}));
    // The swing of 42 / 5 + 12.5 to the left stops a quarter of the column inside its left edge.
    EXPECT_EQ(left.kink, (GFX::TMyFloatPoint{102.0f, 34.0f + 21}));
    const THighlightPaths right = HighlightPathsFor(number, covered, 0.625f, false, true);
    EXPECT_EQ(right.start, (GFX::TMyFloatPoint{108.0f, 34.0f}));
    EXPECT_EQ(right.kink, (GFX::TMyFloatPoint{118.0f, 34.0f + 21})) << "a quarter inside the column's right edge";
    EXPECT_EQ(right.end.x, 110.0f);

    const THighlightLineStyle connector = HighlightLineStyle(0, 0.625f, 0.6f);
    EXPECT_FLOAT_EQ(connector.width, 0.625f * 0.6f * 6.0f);
    // Thin lines on small boards keep two pixels.
    EXPECT_FLOAT_EQ(HighlightLineStyle(0, 0.625f, 0.2f).width, 2.0f);
    EXPECT_FLOAT_EQ(HighlightLineStyle(1, 0.625f, 0.2f).width, 3.0f);
    EXPECT_EQ(connector.depth, 1);
    EXPECT_FLOAT_EQ(connector.arrowhead, 3.4f);
    EXPECT_EQ(connector.margin, 18);
    const THighlightLineStyle frameLight = HighlightLineStyle(3, 0.625f, 0.6f);
    EXPECT_FLOAT_EQ(frameLight.width, 1.5f * 0.625f * 0.6f * 6.0f);
    EXPECT_EQ(frameLight.depth, 3);
    EXPECT_FLOAT_EQ(frameLight.smoothing, 0.0f);
    EXPECT_EQ(HighlightLineStyle(2, 1.0f, 1.0f).depth, 2);
    EXPECT_EQ(HighlightLineStyle(1, 1.0f, 1.0f).depth, 2);
}

} // namespace
} // namespace NoNo

#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "game/boardview/HintHighlightBlitter.h"

namespace NoNo {
namespace {

TEST(HintHighlightBlitter, FourLinesTaggedAndFramedOnTheFields)
{
    GFX::SetFrameClockFromTicks(1000);
    GFX::TMemoryBlitSurface surface(400, 300);
    {
        GFX::TBlitManager root(&surface);
        THighlightRequest request;
        request.number = GFX::TMyRect(40, 100, 10, 20);
        request.covered = GFX::TMyRect(200, 100, 90, 30);
        request.boardScale = 0.5f;
        request.frameDashesMove = true;
        request.colour = {255, 200, 0, 255};
        GFX::TCompositeBlitter* highlight = CreateRowHighlight(&root, 7000, request);
        EXPECT_EQ(highlight->GetTag(), "rowhighlight");
        ASSERT_EQ(highlight->GetChildCount(), 4u);
        int32_t frames = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            auto* line = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(i));
            ASSERT_NE(line, nullptr);
            const auto& vertices = line->GetPath().GetVertices();
            if (vertices.size() == 5) {
                ++frames;
                EXPECT_EQ(vertices[0].x, 200.0);
                EXPECT_EQ(vertices[2].x, 290.0);
                EXPECT_EQ(vertices[2].y, 130.0);
            } else {
                ASSERT_EQ(vertices.size(), 3u);
                EXPECT_EQ(vertices[2].x, 193.0);
            }
        }
        EXPECT_EQ(frames, 2);
    }
    GFX::TBlitter::DeleteObsoleteBlitters();
}

} // namespace
} // namespace NoNo
