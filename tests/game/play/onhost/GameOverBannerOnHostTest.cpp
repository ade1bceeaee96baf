// The words of a lost level on the real game screen: their bottom middle at the script's anchor, or
// moved into the room the board's hints leave; the plate centred behind them wherever they stand;
// both fading in together. Without the font the level is lost all the same, without the plate's
// picture the words stand alone.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/play/effects/GameOverBanner.h"
#include "game/play/effects/GameOverBannerRoom.h"
#include "tests/game/play/onhost/PresenterOnHostTest.h"

namespace {

using NoNo::TGameOverBanner;

const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};
const char* const kTwoLines = "Zu viele verfluchte\nFelder ausgel\xF6st!";

class GameOverBannerOnHostTest : public playscreentest::TPresenterOnHostTest
{
protected:
    GFX::TBlitter* Find(const char* tag) const { return Screen().FindByTag(tag); }
    GFX::TCompositeBlitter& Screen() const
    {
        return *dynamic_cast<NoNo::S41_Regular&>(*m_main->GetPlaySubState()).GetScreen();
    }
    float Scale() const { return host->GetSurfaceFactory()->GetScaleFactor(); }

    // A room in the board's area whose top middle field stands low, with a band of column hints from
    // `hintsFrom` to `hintsTo` cells above it (none when both are 0).
    NoNo::TGameOverBannerRoom LowBoard(int32_t hintsFrom, int32_t hintsTo) const
    {
        NoNo::TGameOverBannerRoom room;
        room.area = Places().boardArea;
        room.scale = Scale();
        room.cell = int32_t(40 * Scale());
        room.topMiddleField = {room.area.origin.x + room.area.width / 2, room.area.origin.y + int32_t(300 * Scale())};
        for (int32_t x = room.area.origin.x;
             hintsFrom > hintsTo && x + room.cell <= room.area.origin.x + room.area.width; x += room.cell)
            room.columnHints.push_back({x + room.cell / 5, room.topMiddleField.y - hintsFrom * room.cell,
                                        room.cell * 3 / 5, (hintsFrom - hintsTo) * room.cell});
        return room;
    }
};

} // namespace

TEST_F(GameOverBannerOnHostTest, TheWordsStandAtTheirPlaceWithThePlateCentredBehindThem)
{
    StartLevel(kPicture);
    const GFX::TMyPoint anchor = Places().gameOver;
    const NoNo::TGameOverBannerRoom empty = LowBoard(0, 0);
    const NoNo::TGameOverBannerRoom hinted = LowBoard(4, 0);
    const GFX::TMyPoint cellAbove{empty.topMiddleField.x, empty.topMiddleField.y - empty.cell};
    struct Case
    {
        const char* name;
        const char* text;
        const NoNo::TGameOverBannerRoom* room;
        // Where the words' bottom middle stands; anywhere clear of the hints when not given.
        std::optional<GFX::TMyPoint> foot;
    };
    const Case cases[] = {
        {"no board, one line", "Die Zeit ist um!", nullptr, anchor},
        {"no board, two lines", kTwoLines, nullptr, anchor},
        {"a board without hints: a cell above its middle column", kTwoLines, &empty, cellAbove},
        {"hints a cell above the board: elsewhere", kTwoLines, &hinted, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GFX::TBlitter* words = TGameOverBanner::Show(Screen(), c.text, anchor, c.room);
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words, Find(TGameOverBanner::kBannerTag));
        EXPECT_EQ(dynamic_cast<GFX::TFontBlitter&>(*words).GetText(), c.text);
        GFX::TBlitter* plate = Find(TGameOverBanner::kPlateTag);
        ASSERT_NE(plate, nullptr);
        // Both fade in together.
        words->AdvanceTo(GFX::TMyTime::Now(), false);
        plate->AdvanceTo(GFX::TMyTime::Now(), false);
        EXPECT_FALSE(words->IsShown());
        EXPECT_FALSE(plate->IsShown());
        host->RunFramesFor(1300, false);
        EXPECT_FLOAT_EQ(words->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(plate->GetAlpha(), 1.0f);

        // The words hang from their bottom middle.
        const GFX::TMyRect drawn = words->GetCurrentRect();
        if (c.foot) {
            EXPECT_EQ(words->GetMotorPosition(), *c.foot);
        } else {
            for (const GFX::TMyRect& hint : c.room->columnHints)
                EXPECT_FALSE(GFX::RectsOverlap(drawn, hint)) << "a hint under the words at " << hint.origin.y;
            EXPECT_EQ(GFX::IntersectRects(drawn, c.room->area), drawn) << "inside the board's area";
        }
        const GFX::TMyPoint words0 = Centre(drawn);
        const GFX::TMyPoint plate0 = Centre(plate->GetCurrentRect());
        EXPECT_LE(std::abs(plate0.x - words0.x), 1) << "plate " << plate0.x << ", words " << words0.x;
        EXPECT_LE(std::abs(plate0.y - words0.y), 1) << "plate " << plate0.y << ", words " << words0.y;
        EXPECT_GT(plate->GetDepth(), words->GetDepth()) << "behind the words";
        EXPECT_EQ(plate->GetParent(), words->GetParent());

        words->MarkObsolete();
        plate->MarkObsolete();
        host->RunFramesFor(50, false);
    }
}

TEST_F(GameOverBannerOnHostTest, WithoutTheFontTheLevelIsLostAllTheSame)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    TakeOut("bigrio");
    EXPECT_EQ(TGameOverBanner::Show(Screen(), kTwoLines, Places().gameOver, nullptr), nullptr);
    ExpectOnlyLogged("The game-over words cannot be shown");

    play.ShowGameOver(kTwoLines);
    host->RunFramesFor(1300, false);
    EXPECT_TRUE(play.GetPlay().IsGameOver());
    EXPECT_EQ(Find(TGameOverBanner::kBannerTag), nullptr);
    EXPECT_EQ(Find(TGameOverBanner::kPlateTag), nullptr) << "no plate without words";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(GameOverBannerOnHostTest, WithoutThePlatesPictureTheWordsStandAlone)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    TakeOut(TGameOverBanner::kPlateImage);
    play.ShowGameOver(kTwoLines);
    host->RunFramesFor(1300, false);
    EXPECT_TRUE(play.GetPlay().IsGameOver());
    GFX::TBlitter* words = Find(TGameOverBanner::kBannerTag);
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->IsShown());
    EXPECT_EQ(Find(TGameOverBanner::kPlateTag), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(LogLines("FATAL EXCEPTION").empty());
}
