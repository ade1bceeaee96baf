// The stage banner over a quest level's board as it comes in: the temple's name at the script's place,
// kept to its width, the stage one step below it; the banner comes in unseen and stands until its
// caller fades it; without its font the level starts all the same.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/Board.h"
#include "game/model/GameProgress.h"
#include "game/model/ProfileState.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/StageBanner.h"
#include "game/play/rules/PlayRules.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/PresenterOnHostTest.h"
#include "tests/support/TempFolder.h"

namespace {

const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

class StageBannerOnHostTest : public playscreentest::TPresenterOnHostTest
{
protected:
    // The banner's lines, the temple's name first.
    static std::vector<GFX::TFontBlitter*> Lines(GFX::TBlitter& banner)
    {
        std::vector<GFX::TFontBlitter*> lines;
        auto& group = dynamic_cast<GFX::TCompositeBlitter&>(banner);
        for (std::size_t i = 0; i < group.GetChildCount(); ++i)
            if (auto* line = dynamic_cast<GFX::TFontBlitter*>(group.GetChild(i)))
                lines.push_back(line);
        // Equal depths list the newest first.
        std::reverse(lines.begin(), lines.end());
        return lines;
    }

    // The groups of lines on the screen, as the banner is one.
    static int32_t Banners(GFX::TCompositeBlitter& screen)
    {
        int32_t count = 0;
        for (std::size_t i = 0; i < screen.GetChildCount(); ++i)
            if (auto* group = dynamic_cast<GFX::TCompositeBlitter*>(screen.GetChild(i));
                group != nullptr && !group->IsObsolete() && group->GetChildCount() > 0 &&
                dynamic_cast<GFX::TFontBlitter*>(group->GetChild(0)) != nullptr &&
                dynamic_cast<GFX::TFontBlitter*>(group->GetChild(0))->GetFontResourceName() == "bigrio")
                ++count;
        return count;
    }

    // The longest temple name of the data set.
    static std::string LongestTempleName()
    {
        const NoNo::TTempleIndex temples(playscreentest::kDataFolder);
        std::string longest;
        for (int32_t i = 0; i < temples.GetTempleCount(); ++i)
            if (temples.GetTempleName(i).size() > longest.size())
                longest = temples.GetTempleName(i);
        return longest;
    }
};

} // namespace

TEST_F(StageBannerOnHostTest, TheTempleNameStandsAtItsPlaceAndTheStageOneStepBelow)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    const NoNo::TGameScreenPlaces& places = Places();
    const std::string longest = LongestTempleName();
    ASSERT_FALSE(longest.empty()) << "the data set names its temples";
    struct Case
    {
        std::string temple;
        int32_t stage;
    };
    const Case cases[] = {{"Rain", 1}, {longest, 12}, {"", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temple);
        GFX::TBlitter* banner = NoNo::TStageBanner::Show(*play.GetScreen(), places, c.temple, c.stage);
        ASSERT_NE(banner, nullptr);
        host->RunFramesFor(400, false);
        const std::vector<GFX::TFontBlitter*> lines = Lines(*banner);
        ASSERT_EQ(lines.size(), 2u);
        std::string name = lines[0]->GetText();
        std::erase(name, '\n');
        EXPECT_EQ(name, c.temple) << "a long name wraps";
        EXPECT_EQ(lines[1]->GetText(), GFX::TranslateText("Stage") + " " + std::to_string(c.stage));

        // The lines hang from their top middle.
        EXPECT_EQ(lines[0]->GetMotorPosition(), places.stageTitle);
        const GFX::TMyRect title = lines[0]->GetCurrentRect();
        const GFX::TMyRect stage = lines[1]->GetCurrentRect();
        if (c.temple.empty()) {
            EXPECT_EQ(lines[1]->GetMotorPosition(),
                      (GFX::TMyPoint{places.stageTitle.x, places.stageTitle.y + places.stageLineStep}));
        } else {
            EXPECT_LE(std::abs(Centre(stage).x - Centre(title).x), 1) << "the stage centred under the name";
            EXPECT_LE(title.width, places.stageTitleWidth) << "kept to its width";
            EXPECT_LE(title.origin.y + title.height, stage.origin.y) << "the name clear of the stage";
            const int32_t lineCount =
                int32_t(std::count(lines[0]->GetText().begin(), lines[0]->GetText().end(), '\n')) + 1;
            EXPECT_EQ(lines[1]->GetMotorPosition().y, places.stageTitle.y + lineCount * places.stageLineStep)
                << "one step below the name's last line";
        }
        if (c.temple == longest)
            menutest::SaveScreenshot(*host->GetScreenSurface(),
                                     "s41_stagebanner_long-" + std::to_string(host->GetScreenSurface()->GetWidth()));
        banner->MarkObsolete();
        host->RunFramesFor(50, false);
    }
}

TEST_F(StageBannerOnHostTest, TheBannerComesInUnseenAndStandsUntilItsCallerFadesIt)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    GFX::TBlitter* banner = NoNo::TStageBanner::Show(*play.GetScreen(), Places(), "Rain", 3);
    ASSERT_NE(banner, nullptr);
    const std::vector<GFX::TFontBlitter*> lines = Lines(*banner);
    ASSERT_EQ(lines.size(), 2u);
    for (GFX::TFontBlitter* line : lines) {
        line->AdvanceTo(GFX::TMyTime::Now(), false);
        EXPECT_FALSE(line->IsShown()) << line->GetText();
    }
    // Its fade in done, it stands as long as the board takes.
    host->RunFramesFor(2000, false);
    for (GFX::TFontBlitter* line : lines) {
        EXPECT_TRUE(line->IsShown()) << line->GetText();
        EXPECT_FLOAT_EQ(line->GetAlpha(), 1.0f) << line->GetText();
    }
    // The screen fades it out once the board is there, as at a level's entry.
    banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, GFX::RepeatMode::PlayOnceBackwards, 0));
    host->RunFramesFor(400, false);
    for (GFX::TFontBlitter* line : lines)
        EXPECT_FALSE(line->IsShown()) << line->GetText();
}

TEST_F(StageBannerOnHostTest, WithoutItsFontTheLevelStartsWithoutTheBanner)
{
    TakeOut("bigrio");
    NoNo::S41_Regular& play = StartLevel(kPicture);
    ASSERT_NE(play.GetScreen(), nullptr);
    ExpectOnlyLogged("The stage banner cannot be shown");

    EXPECT_EQ(Banners(*play.GetScreen()), 0);
    // Asked again, it leaves nothing on the screen.
    EXPECT_EQ(NoNo::TStageBanner::Show(*play.GetScreen(), Places(), "Rain", 3), nullptr);
    host->RunFramesFor(100, false);
    EXPECT_EQ(Banners(*play.GetScreen()), 0);

    // The level plays: a gem uncovered counts.
    const int64_t before = play.GetPlay().GetProgress().score;
    Click(play, 0, 0);
    EXPECT_EQ(play.GetBoard().GetField(0, 0)->GetMark(), NoNo::TFieldMark::Gem);
    EXPECT_GT(play.GetPlay().GetProgress().score, before);
}

// A damaged temple index that lacks the player's temple costs the banner its temple name, not the level.
TEST_F(StageBannerOnHostTest, ATempleIndexWithoutThePlayersTempleLeavesTheStageAlone)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    const testsupport::TempFolder data;
    std::ofstream(data.Path() + "levels.xml")
        << "<r><t><temple templename_en='A'/></t><l><level filename='a'/></l></r>";
    const NoNo::TTempleIndex temples(data.Path());
    // The second temple's levels.
    m_progress->GetCurrentProfile()->levelsSolved = 2 * NoNo::TProfileState::kLevelsPerTemple - 1;
    GFX::TBlitter* banner = play.ShowStageBanner();
    ASSERT_NE(banner, nullptr);
    const std::vector<GFX::TFontBlitter*> lines = Lines(*banner);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetText(), "");
    EXPECT_EQ(lines[1]->GetText(),
              GFX::TranslateText("Stage") + " " +
                  std::to_string(NoNo::GetStageNumber(2 * NoNo::TProfileState::kLevelsPerTemple - 1)));
    ExpectOnlyLogged("The stage banner has no temple name");
}
