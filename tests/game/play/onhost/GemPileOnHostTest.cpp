// The found gems' pile in the niche beside the board, driven on the real game screen: one slot per
// gem of the board, each gem on its slot clear of the board and on the screen; the gems found before
// put back once their pictures are there; a found gem's flight onto the next slot, and a gem whose
// picture is missing counted all the same while the level plays on.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ColorDIBResInterface.h"
#include "game/model/Board.h"
#include "game/play/effects/GemFlight.h"
#include "game/play/effects/GemPile.h"
#include "game/screens/GemCounter.h"
#include "tests/game/play/onhost/PresenterOnHostTest.h"

namespace {

using NoNo::TGemCounter;
using NoNo::TGemPile;

// Sixteen gems; (0, 0), (2, 2) and (4, 4) are gems.
const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

class GemPileOnHostTest : public playscreentest::TPresenterOnHostTest
{
protected:
    GFX::TCompositeBlitter& Jewels(NoNo::S41_Regular& play) const
    {
        GFX::TCompositeBlitter* jewels = play.GetScreenElements().jewels;
        return jewels != nullptr ? *jewels : *play.GetScreen();
    }

    // The largest gem picture at the screen's scale.
    static GFX::TMyPoint GemSize()
    {
        GFX::TMyPoint size;
        for (int32_t colour = 0; colour < TGemCounter::kColourCount; ++colour) {
            auto& image = dynamic_cast<GFX::TColorDIBResInterface&>(GFX::TResManager::GetSingleton()->GetResource(
                TGemCounter::GetImageName(TGemCounter::GetColourName(colour)), true));
            size = {std::max(size.x, image.GetWidth()), std::max(size.y, image.GetHeight())};
        }
        return size;
    }

    // Every gem picture, still and turning, gone from the resources.
    static void TakeOutGemPictures()
    {
        for (int32_t colour = 0; colour < TGemCounter::kColourCount; ++colour) {
            const std::string name = TGemCounter::GetColourName(colour);
            TakeOut(NoNo::TGemFlight::StillImageName(name));
            TakeOut(NoNo::TGemFlight::TurningImageName(name));
        }
    }
};

} // namespace

TEST_F(GemPileOnHostTest, ThePileHasASlotForEveryGemInTheNicheClearOfTheBoard)
{
    StartLevel(kPicture);
    const NoNo::TGameScreenPlaces& places = Places();
    const GFX::TMyRect& niche = places.gemPile;
    const GFX::TMyPoint gem = GemSize();
    ASSERT_GT(gem.x, 0);
    const GFX::TMyRect screen{0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight()};
    const int32_t boardRight = places.boardArea.origin.x + places.boardArea.width;
    for (const int32_t gems : {1, 6, 16, 45, 200}) {
        SCOPED_TRACE(gems);
        const std::unique_ptr<TGemCounter> pile = TGemPile::Make(places, gems);
        ASSERT_EQ(pile->GetSlots().size(), std::size_t(gems));
        EXPECT_EQ(pile->GetFilledCount(), 0);
        for (const GFX::TMyPoint& slot : pile->GetSlots()) {
            // The niche's origin is the left end of its bottom line.
            EXPECT_GE(slot.x, niche.origin.x);
            EXPECT_LT(slot.x, niche.origin.x + niche.width);
            EXPECT_LE(slot.y, niche.origin.y);
            EXPECT_GT(slot.y, niche.origin.y - niche.height);
            const GFX::TMyRect drawn{slot.x - gem.x / 2, slot.y - gem.y / 2, gem.x, gem.y};
            EXPECT_EQ(GFX::IntersectRects(drawn, screen), drawn) << slot.x << "," << slot.y << " on the screen";
            EXPECT_GE(drawn.origin.x, boardRight) << slot.x << "," << slot.y << " clear of the board";
        }
    }
    // A board without gems has no slot; a gem sent to it anyway lands in the niche's middle.
    const std::unique_ptr<TGemCounter> none = TGemPile::Make(places, 0);
    EXPECT_TRUE(none->GetSlots().empty());
    EXPECT_EQ(none->GetNextPosition(),
              (GFX::TMyPoint{niche.origin.x + niche.width / 2, niche.origin.y - niche.height / 2}));
}

TEST_F(GemPileOnHostTest, TheGemsFoundBeforeAreBackOnThePileOnceTheirPicturesAreThere)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    const std::unique_ptr<TGemCounter> before = TGemPile::Make(Places(), board.CountGems());
    EXPECT_TRUE(TGemPile::Restore(*before, board, Jewels(play)));
    EXPECT_EQ(before->GetFilledCount(), 0) << "nothing found yet, nothing on the pile";
    EXPECT_EQ(before->GetCount(), 0u);

    // Three gems uncovered; a field marked wrongly as a gem is none.
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 2}, {4, 4}, {1, 0}})
        board.GetField(x, y)->SetMark(NoNo::TFieldMark::Gem);
    ASSERT_FALSE(board.GetField(1, 0)->IsGem());
    const std::unique_ptr<TGemCounter> pile = TGemPile::Make(Places(), board.CountGems());
    EXPECT_TRUE(TGemPile::Restore(*pile, board, Jewels(play)));
    EXPECT_EQ(pile->GetFilledCount(), 3);
    // They drop in from above and come to rest on the first slots.
    host->RunFramesFor(2600, false);
    const std::vector<GFX::TBlitter*> gems = pile->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    for (std::size_t i = 0; i < gems.size(); ++i) {
        EXPECT_EQ(gems[i]->GetMotorPosition(), pile->GetSlots()[i]) << i;
        EXPECT_EQ(gems[i]->GetParent(), &Jewels(play)) << i;
        EXPECT_TRUE(gems[i]->IsShown()) << i;
    }

    // Before the board's pictures are loaded the pile waits: nothing on it, nothing counted.
    TakeOutGemPictures();
    const std::unique_ptr<TGemCounter> early = TGemPile::Make(Places(), board.CountGems());
    EXPECT_FALSE(TGemPile::Restore(*early, board, Jewels(play)));
    EXPECT_EQ(early->GetFilledCount(), 0);
    EXPECT_EQ(early->GetCount(), 0u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(GemPileOnHostTest, AFoundGemFliesFromItsFieldOntoTheNextSlot)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    const std::unique_ptr<TGemCounter> pile = TGemPile::Make(Places(), board.CountGems());
    struct Case
    {
        int32_t x, y;
    };
    const Case cases[] = {{0, 0}, {4, 4}, {2, 2}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        samples.names.clear();
        const int32_t depthNumber = pile->GetDepthNumber();
        TGemPile::Fly(*pile, *board.GetField(c.x, c.y), board, *play.GetScreen(), Jewels(play));
        EXPECT_EQ(pile->GetFilledCount(), int32_t(i + 1));
        ASSERT_EQ(pile->GetCount(), i + 1);
        GFX::TBlitter& gem = *pile->GetGems().back();
        host->RunFramesFor(100, false);
        EXPECT_NE(gem.GetMotorPosition(), pile->GetSlots()[i]) << "on its way";
        EXPECT_TRUE(samples.Heard("pling.ogg"));
        host->RunFramesFor(NoNo::TGemFlight::kLandingMs, false);
        EXPECT_EQ(gem.GetMotorPosition(), pile->GetSlots()[i]) << "landed";
        EXPECT_EQ(gem.GetDepth(), NoNo::TGemFlight::kGemDepthOffset + depthNumber);
        EXPECT_EQ(gem.GetParent(), &Jewels(play)) << "under the board's layer";
        EXPECT_TRUE(gem.IsShown());
    }
}

TEST_F(GemPileOnHostTest, AGemWhosePictureIsMissingCountsWithoutItsFlight)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    const std::unique_ptr<TGemCounter> pile = TGemPile::Make(Places(), board.CountGems());
    TakeOutGemPictures();
    const std::size_t onScreen = play.GetScreen()->GetChildCount();
    const std::size_t onJewels = Jewels(play).GetChildCount();
    TGemPile::Fly(*pile, *board.GetField(2, 2), board, *play.GetScreen(), Jewels(play));
    EXPECT_EQ(pile->GetFilledCount(), 1) << "counted";
    EXPECT_EQ(pile->GetCount(), 0u) << "nothing to show it with";
    EXPECT_EQ(play.GetScreen()->GetChildCount(), onScreen) << "no trail without its gem";
    EXPECT_EQ(Jewels(play).GetChildCount(), onJewels);
    ExpectOnlyLogged("A found gem cannot fly to the pile");

    // The level plays on: the next gem found counts on the level's own pile and scores.
    const int64_t score = play.GetPlay().GetProgress().score;
    const int32_t found = play.GetGemCounter()->GetFilledCount();
    Click(play, 0, 0);
    host->RunFramesFor(500, false);
    EXPECT_EQ(board.GetField(0, 0)->GetMark(), NoNo::TFieldMark::Gem);
    EXPECT_EQ(play.GetGemCounter()->GetFilledCount(), found + 1);
    EXPECT_GT(play.GetPlay().GetProgress().score, score);
    EXPECT_TRUE(boxes.Shown().empty());
}
