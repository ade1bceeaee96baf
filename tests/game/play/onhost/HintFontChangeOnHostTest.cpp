// The game screen with boards of growing size, one level after the other as a player meets them, across
// the size where the hint numbers change their font, at 640 x 480 and at 1024 x 768: the first board in
// the new font never shows taller numbers than the last one in the old. Pictures of every board with
// MARROWDALE_SCREENSHOT_DIR.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlitSurface.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/support/GameMainStarts.h"

namespace {

// A square picture whose rows and columns hold runs of several lengths.
std::vector<std::string> Picture(int32_t side)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < side; ++y) {
        std::string row;
        for (int32_t x = 0; x < side; ++x)
            row += (x * 5 + y * 3 + (x * y) % 7) % 9 < 5 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct TNumberLook
{
    std::string font;
    int32_t height = 0;
};

class HintFontChangeOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // Plays the level of the side on the game screen until its hints stand, saves a picture and gives
    // the font and height of the first number of the longest row hint.
    TNumberLook Play(int32_t side, int32_t index, bool first)
    {
        auto main = testsupport::MakeQuestLevel(SaveQuestLevel(Picture(side), index));
        if (first)
            host->GetStateManager().Start(main);
        else
            host->GetStateManager().ChangeState(main);
        ApplySwitch();
        host->RunFramesFor(3000, false);
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
        EXPECT_EQ(play.GetBoard().GetWidth(), side);
        TNumberLook look;
        for (int32_t y = 0; y < side; ++y)
            for (const NoNo::THintBlockBase& block : play.GetBoard().GetLine(y, true)->GetHint()->GetBlocks()) {
                auto* number = dynamic_cast<GFX::TFontBlitter*>(Sprite(block).GetBlitter());
                if (number == nullptr || block.GetKind() != NoNo::kBlockBlack)
                    continue;
                look.font = number->GetFontResourceName();
                look.height = std::max(look.height, number->GetCurrentRect().height);
            }
        const std::string sideText = std::to_string(side);
        menutest::SaveScreenshot(*host->GetScreenSurface(), "s41_hintfont" + sideText + "x" + sideText + "-" +
                                                                std::to_string(host->GetScreenSurface()->GetWidth()));
        return look;
    }

    // Plays boards from the side given upwards, one level after the other, until the hint font
    // changes: the first board in the new font shows no taller numbers than the last in the old one.
    void PlayAcrossTheFontChange(int32_t firstSide)
    {
        NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress.AddProfile("Ada");
        progress.GetCurrentProfile()->currentLevel = 3;
        progress.GetCurrentProfile()->levelsSolved = 3;
        constexpr int32_t kSidesTried = 8;
        TNumberLook smaller = Play(firstSide, 3, true);
        EXPECT_EQ(smaller.font, "hints") << "the first board already shows the other font";
        for (int32_t side = firstSide + 1; side < firstSide + kSidesTried; ++side) {
            const TNumberLook larger = Play(side, 3, false);
            if (larger.font != smaller.font) {
                EXPECT_EQ(larger.font, "hints2");
                EXPECT_GT(larger.height, 0);
                EXPECT_LE(larger.height, smaller.height) << side << " x " << side << " after " << side - 1;
                return;
            }
            smaller = larger;
        }
        ADD_FAILURE() << "the hint font did not change up to " << firstSide + kSidesTried - 1;
    }
};

class HintFontChangeOnSmallScreenTest : public HintFontChangeOnHostTest
{
protected:
    testsupport::ScopedEnvironment m_screen{"MARROWDALE_SCREEN_SIZE", "640x480"};
};

class HintFontChangeOnLargeScreenTest : public HintFontChangeOnHostTest
{
protected:
    testsupport::ScopedEnvironment m_screen{"MARROWDALE_SCREEN_SIZE", "1024x768"};
};

} // namespace

TEST_F(HintFontChangeOnSmallScreenTest, TheLargerBoardShowsNoTallerNumbers)
{
    ASSERT_EQ(host->GetScreenSurface()->GetWidth(), 640);
    PlayAcrossTheFontChange(6);
}

TEST_F(HintFontChangeOnLargeScreenTest, TheLargerBoardShowsNoTallerNumbers)
{
    ASSERT_EQ(host->GetScreenSurface()->GetWidth(), 1024);
    PlayAcrossTheFontChange(10);
}
