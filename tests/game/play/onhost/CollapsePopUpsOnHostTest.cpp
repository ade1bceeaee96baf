// The points that rise from the fields of a collapse run on the smallest screen: however quickly the
// player uncovers, the numbers stand clear of each other and of the column hints.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// PopUps reads the rectangles straight from the host's tree of blitters, so the test judges what
// is on the screen and not what the play rules report.
class CollapsePopUpsOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // The rising numbers on the screen now that can still be read (not yet faded far out).
    std::vector<GFX::TMyRect> PopUps() const
    {
        std::vector<GFX::TMyRect> rects;
        GFX::TCompositeBlitter* screen = host->GetBlitManager();
        // An explicit stack walks the tree without recursion. Children are taken last first, so
        // the order of the result means nothing; the checks below don't depend on it.
        std::vector<GFX::TBlitter*> open{screen};
        while (!open.empty()) {
            GFX::TBlitter* blitter = open.back();
            open.pop_back();
            if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(blitter)) {
                for (std::size_t i = 0; i < composite->GetChildCount(); ++i)
                    open.push_back(composite->GetChild(i));
                continue;
            }
            auto* text = dynamic_cast<GFX::TFontBlitter*>(blitter);
            // A number at exactly half alpha still counts; below that it may overlap others
            // without failing the test.
            if (text == nullptr || text->IsObsolete() || !text->IsShown() || text->GetAlpha() < 0.5f)
                continue;
            // The font tells rising points from other text on the screen; text in another font is
            // left out.
            if (text->GetFontResourceName() == "bonusfont03" || text->GetFontResourceName() == "punktabzug")
                rects.push_back(text->GetCurrentRect());
        }
        return rects;
    }

    // Set while the fixture is constructed, hence before SetUp and the test body run.
    testsupport::ScopedEnvironment m_smallScreen{"MARROWDALE_SCREEN_SIZE", "640x480"};
};

} // namespace

TEST_F(CollapsePopUpsOnHostTest, RisingPointsStandClearOfEachOtherAndOfTheHints)
{
    // Declared before main, so the progress outlives the game screen at the end of the test.
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    auto main = StartArcadeRun({"##.###", "####.#", "#.####", "######", ".#####", "###.##"});
    // On a wider screen the numbers would have more room and the test would prove little, so it
    // stops here.
    ASSERT_EQ(host->GetScreenSurface()->GetWidth(), 640);
    auto& collapse = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    NoNo::TCollapsePlay& play = collapse.GetCollapsePlay();
    NoNo::TBoard& shown = collapse.GetBoard();

    std::size_t most = 0;
    int32_t checkedFrames = 0;
    // The callback refers to the counters above, which are declared first and so destroyed after
    // this listener.
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] {
        const std::vector<GFX::TMyRect> popUps = PopUps();
        // Frames without a readable number are not counted, so checkedFrames tells how often the
        // checks below really ran.
        if (popUps.empty())
            return;
        ++checkedFrames;
        for (std::size_t i = 0; i < popUps.size(); ++i) {
            // Starting at i + 1 compares each pair once and no number with itself: three numbers
            // give 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < popUps.size(); ++j)
                EXPECT_FALSE(GFX::RectsOverlap(popUps[i], popUps[j]))
                    << "two rising numbers over each other at " << popUps[i].origin.x << "," << popUps[i].origin.y;
            for (const auto* lines : {&shown.GetColumnLines(), &shown.GetRowLines()})
                for (const auto& line : *lines) {
                    const GFX::TMyRect hint = Sprite(*line->GetHint()).GetRect();
                    // A hint with an empty rectangle covers nothing and cannot be overlapped.
                    EXPECT_FALSE(!GFX::IsRectEmpty(hint) && GFX::RectsOverlap(popUps[i], hint))
                        << "a rising number at " << popUps[i].origin.x << "," << popUps[i].origin.y << " ("
                        << popUps[i].width << " x " << popUps[i].height << ") over a hint at " << hint.origin.x << ","
                        << hint.origin.y << " (" << hint.width << " x " << hint.height << ")";
                }
        }
        most = std::max(most, popUps.size());
    });
    int32_t clicks = 0;
    // The gems of the top rows first, one quickly after the other, as a player sweeps along a row.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < shown.GetWidth(); ++x) {
            // The height is read again for each field, which also covers a board of fewer than
            // three rows.
            if (y >= shown.GetHeight() || x >= shown.GetWidth())
                continue;
            NoNo::TBoardField& field = *shown.GetField(x, y);
            if (field.GetMark() != NoNo::TFieldMark::Covered)
                continue;
            // The board takes no clicks while the game counts as over, so the flag is cleared
            // before each move.
            play.SetGameOver(false);
            playtest::PlayField(play, shown, x, y);
            host->RunFramesFor(120, false);
            // Skipped fields don't count, so the picture is taken once, after the fourth field
            // played.
            if (++clicks == 4)
                menutest::SaveScreenshot(*host->GetScreenSurface(), "s44_popups-640");
        }
    // The listener keeps checking while the last numbers rise.
    host->RunFramesFor(1500, false);
    // Without this the test would pass even if no number ever appeared; at least 11 frames must
    // have shown one.
    EXPECT_GT(checkedFrames, 10) << "the points rose";
    EXPECT_GE(most, 1u);
}
