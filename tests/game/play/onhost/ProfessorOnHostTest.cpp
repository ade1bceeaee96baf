// The professor on the real game screen: his bubble and its close button on the screen wherever the
// field he explains lies, he beside that field rather than on it, the clock standing still while he
// holds the board, and a German line explanation with its numbers in words.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Translation.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/ScreenMode.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::SaveScreenshot;

// An 8 x 8 board: large enough that its corners lie far apart on the court.
const std::vector<std::string> kPicture = {"##..##.#", "#.#..#..", "..###...", "#...#.##",
                                           ".##..#..", "#..#..##", "##.#.#..", ".#..##.#"};

class GameScreenOnHostProfessorTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    NoNo::S41_Regular& StartLevel() { return StartQuestLevel(kPicture); }

    GFX::TMyRect Screen() const
    {
        return {0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight()};
    }

    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }

    // The bubble that shows, with its close button when that shows too.
    static std::vector<GFX::TMyRect> ShownBubble(GFX::TCompositeBlitter& screen)
    {
        std::vector<GFX::TMyRect> shown;
        for (int i = 0; i < 3; ++i) {
            GFX::TBlitter* bubble = screen.FindByTag("profspeechbubble" + std::to_string(i));
            if (bubble == nullptr || !bubble->IsVisible())
                continue;
            shown.push_back(bubble->GetCurrentRect());
            if (GFX::TBlitter* close = screen.FindByTag("hintclose" + std::to_string(i)); close && close->IsVisible())
                shown.push_back(close->GetCurrentRect());
        }
        return shown;
    }
};

bool Inside(const GFX::TMyRect& rect, const GFX::TMyRect& screen)
{
    return rect.width > 0 && rect.origin.x >= screen.origin.x && rect.origin.y >= screen.origin.y &&
           rect.origin.x + rect.width <= screen.origin.x + screen.width &&
           rect.origin.y + rect.height <= screen.origin.y + screen.height;
}

} // namespace

TEST_F(GameScreenOnHostProfessorTest, HisBubbleLiesOnTheScreenForAFieldAtEveryCornerOfTheBoard)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    const struct
    {
        const char* name;
        int32_t x, y;
    } corners[] = {{"topleft", 0, 0}, {"topright", 7, 0}, {"bottomleft", 0, 7}, {"bottomright", 7, 7}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        NoNo::TBoardField& field = *board.GetField(corner.x, corner.y);
        const int32_t secondsLeft = play.GetPlay().GetProgress().secondsLeft;
        play.GetPlay().GetView().ShowExplanation(
            1,
            "Dieses Feld war verflucht. Der Fluch hat Dir etwas Zeit abgezogen, und Dir bleibt "
            "weniger Zeit zum L\xF6sen des R\xE4tsels \xFC"
            "brig.",
            &field);
        host->RunFramesFor(2500, false);
        ASSERT_TRUE(play.IsProfessorUp());
        SaveScreenshot(*host->GetScreenSurface(), std::string("s41_professor_") + corner.name + "-" + Size());

        const std::vector<GFX::TMyRect> bubble = ShownBubble(screen);
        ASSERT_EQ(bubble.size(), 2u) << "one bubble with its close button";
        for (const GFX::TMyRect& part : bubble)
            EXPECT_TRUE(Inside(part, Screen()))
                << part.origin.x << "," << part.origin.y << " " << part.width << "x" << part.height;
        const GFX::TMyPoint centre = FieldCentre(field);
        const int32_t half = CellSizeOf(board) / 2;
        const GFX::TMyRect fieldRect{centre.x - half, centre.y - half, 2 * half, 2 * half};
        GFX::TBlitter* figure = screen.FindByTag("professordib");
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(GFX::RectsOverlap(figure->GetCurrentRect(), fieldRect)) << "he stands beside the field";
        EXPECT_FALSE(GFX::RectsOverlap(bubble.front(), fieldRect)) << "his bubble leaves the field free";
        EXPECT_TRUE(play.GetPlay().IsClockPaused());
        EXPECT_EQ(play.GetPlay().GetProgress().secondsLeft, secondsLeft) << "the clock stands while he holds the board";

        play.DismissProfessor(true);
        host->RunFramesFor(playscreentest::kBoardFocusMs + playscreentest::kProfessorGoneMs, false);
        EXPECT_FALSE(play.GetPlay().IsClockPaused());
    }
}

// His greeting on the quest's first level sends him off by itself after a while; closed earlier, that
// while ends with it. A later appearance that sets no countdown of its own (an explanation he holds
// the board for) stays until the player closes it, whether the greeting was closed as he rose or as
// he stood.
class GreetingCountdownOnHostTest : public GameScreenOnHostProfessorTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(GreetingCountdownOnHostTest, AClosedGreetingsCountdownSendsNoLaterAppearanceAway)
{
    NoNo::S41_Regular& play = StartQuestLevel(kPicture, 0);
    ASSERT_TRUE(play.IsProfessorUp()) << "he greets the player";
    host->RunFramesFor(GetParam(), false);
    GFX::TUserInteractionEvent click;
    play.OnCommand(click, "hintclose0");
    host->RunFramesFor(playscreentest::kProfessorGoneMs + 500, false);
    ASSERT_FALSE(play.IsProfessorUp()) << "the greeting is closed";

    play.GetPlay().GetView().ShowExplanation(1, "Dieses Feld war verflucht.", play.GetBoard().GetField(3, 3).get());
    host->RunFramesFor(12000, false);
    EXPECT_TRUE(play.IsProfessorUp()) << "the explanation waits for the player";
}

// Milliseconds after the level's opening that the greeting is closed: as he rises, as he stands.
INSTANTIATE_TEST_SUITE_P(RisingOrStanding, GreetingCountdownOnHostTest, ::testing::Values(0, 1500));

// The player sits idle for a while, then the professor comes and is sent off: the idle seconds
// before he came count no more, so he offers no help before a whole patience has passed again.
TEST_F(GameScreenOnHostProfessorTest, HisLeavingRefillsHisPatience)
{
    NoNo::S41_Regular& play = StartLevel();
    ASSERT_FALSE(play.IsProfessorUp());
    const int32_t refill = play.GetPlay().GetProfessorPatienceRefill();
    ASSERT_GE(refill, 10);
    host->RunFramesFor(3000, false);
    ASSERT_LT(play.GetPlay().GetProfessorPatience(), refill) << "idle seconds count";
    ASSERT_FALSE(play.IsProfessorUp());

    play.GetPlay().GetView().ShowExplanation(1, "Dieses Feld war verflucht.", play.GetBoard().GetField(3, 3).get());
    host->RunFramesFor(1500, false);
    GFX::TUserInteractionEvent click;
    play.OnCommand(click, "professorbutton");
    EXPECT_EQ(play.GetPlay().GetProfessorPatience(), refill) << "he leaves with his patience whole";
    host->RunFramesFor(playscreentest::kProfessorGoneMs, false);
    ASSERT_FALSE(play.IsProfessorUp()) << "he is sent off";

    // Short of the nine idle seconds after which he offers help in the first levels.
    host->RunFramesFor(7500, false);
    EXPECT_FALSE(play.IsProfessorUp()) << "he came back before his patience ran out";
}

TEST_F(GameScreenOnHostProfessorTest, WhileTheClockRunsHeLeavesTheTimeDisplayFree)
{
    NoNo::S41_Regular& play = StartLevel();
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    NoNo::TBoard& board = play.GetBoard();
    // Column 0 with its cursed fields smashed: only its gems are left.
    for (int32_t y = 0; y < 8; ++y)
        board.GetField(0, y)->SetMark(board.GetField(0, y)->IsGem() ? NoNo::TFieldMark::Covered
                                                                    : NoNo::TFieldMark::Empty);
    play.GetPlay().GetProgress().secondsLeft = 200;
    play.GetPlay().GetView().OfferHelp(0, 8, 0);
    host->RunFramesFor(1500, false);
    ASSERT_TRUE(play.IsProfessorUp());
    ASSERT_EQ(play.GetPlay().GetGuidedLine(), board.GetColumnLines()[0]);
    EXPECT_FALSE(play.GetPlay().IsClockPaused());
    GFX::TBlitter* time = screen.FindByTag("timelcd");
    GFX::TBlitter* figure = screen.FindByTag("professordib");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(GFX::RectsOverlap(figure->GetCurrentRect(), time->GetCurrentRect()));
    const int32_t half = CellSizeOf(board) / 2;
    const GFX::TMyPoint top = FieldCentre(*board.GetField(0, 0));
    const GFX::TMyPoint bottom = FieldCentre(*board.GetField(0, 7));
    const GFX::TMyRect column{top.x - half, top.y - half, 2 * half, bottom.y - top.y + 2 * half};
    for (const GFX::TMyRect& part : ShownBubble(screen)) {
        EXPECT_TRUE(Inside(part, Screen()));
        EXPECT_FALSE(GFX::RectsOverlap(part, column)) << "the bubble leaves the explained column free";
    }
    SaveScreenshot(*host->GetScreenSurface(), "s41_professor_line-" + Size());
}

TEST_F(GameScreenOnHostProfessorTest, PictureOfAGermanExplanationWithItsNumbers)
{
    if (std::getenv("MARROWDALE_SCREENSHOT_DIR") == nullptr)
        GTEST_SKIP() << "a picture only";
    NoNo::S41_Regular& play = StartLevel();
    const playtest::TCatalogTranslator german("de");
    NoNo::TBoard& board = play.GetBoard();
    // Column 0 (2 1 2) with its cursed fields smashed: five gems are left, as many as open fields.
    for (int32_t y = 0; y < 8; ++y)
        board.GetField(0, y)->SetMark(board.GetField(0, y)->IsGem() ? NoNo::TFieldMark::Covered
                                                                    : NoNo::TFieldMark::Empty);
    play.GetPlay().GetProgress().secondsLeft = 200;
    ASSERT_TRUE(play.ExplainLine(board.GetColumnLines()[0], 3));
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(), "s41_explanation_de_column-" + Size());
    play.DismissProfessor(true);
    host->RunFramesFor(playscreentest::kProfessorGoneMs, false);
    // Row 2 (3) with two of its three gems dug out: one gem and one field are left.
    for (int32_t x = 0; x < 8; ++x)
        board.GetField(x, 2)->SetMark(!board.GetField(x, 2)->IsGem() ? NoNo::TFieldMark::Empty
                                      : x < 4                        ? NoNo::TFieldMark::Gem
                                                                     : NoNo::TFieldMark::Covered);
    ASSERT_TRUE(play.ExplainLine(board.GetRowLines()[2], 3));
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(), "s41_explanation_de_row-" + Size());
}

namespace {

struct TRoomCase
{
    const char* name;
    const char* screenSize;
    const char* language;
};

const TRoomCase kRoomCases[] = {
    {"English640", "640x480", "en"}, {"German640", "640x480", "de"},    {"English800", "800x600", "en"},
    {"German800", "800x600", "de"},  {"English1024", "1024x768", "en"}, {"German1024", "1024x768", "de"},
};

// A 15 x 15 board of long hints: it fills the court, its hints included.
const std::vector<std::string> kFullPicture = {
    "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#",
    ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.",
    "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#"};

class ProfessorRoomOnHostTest : public GameScreenOnHostProfessorTest, public ::testing::WithParamInterface<TRoomCase>
{
protected:
    // Everything of the board a player reads or clicks: its tiles, its hints and their numbers.
    std::vector<GFX::TMyRect> BoardParts(NoNo::TBoard& board)
    {
        std::vector<GFX::TMyRect> parts;
        for (const bool rows : {true, false})
            for (const auto& line : rows ? board.GetRowLines() : board.GetColumnLines()) {
                if (rows)
                    for (const auto& field : line->GetFields())
                        parts.push_back(Sprite(*field).GetRect());
                if (const auto& hint = line->GetHint())
                    for (std::size_t block = 0; block < hint->GetBlockCount(); ++block)
                        if (const GFX::TMyRect rect = Sprite(*hint->GetBlock(block)).GetRect(); rect.width > 0)
                            parts.push_back(rect);
            }
        return parts;
    }

    // He and the bubble that shows stand off the board, on the screen, the bubble above him with its
    // words inside it.
    void ExpectBesideTheBoard(NoNo::S41_Regular& play, const std::string& what)
    {
        SCOPED_TRACE(what);
        host->RunFramesFor(1500, false);
        ASSERT_TRUE(play.IsProfessorUp());
        SaveScreenshot(*host->GetScreenSurface(), "s41_professor_" + what + "_" + GetParam().language + "-" + Size());
        GFX::TCompositeBlitter& screen = *play.GetScreen();
        GFX::TBlitter* figure = screen.FindByTag("professordib");
        ASSERT_NE(figure, nullptr);
        const GFX::TMyRect him = figure->GetCurrentRect();
        std::vector<GFX::TMyRect> shown{him};
        int32_t bubbles = 0;
        for (int i = 0; i < 3; ++i) {
            GFX::TBlitter* bubble = screen.FindByTag("profspeechbubble" + std::to_string(i));
            if (bubble == nullptr || !bubble->IsVisible())
                continue;
            ++bubbles;
            const GFX::TMyRect rect = bubble->GetCurrentRect();
            shown.push_back(rect);
            EXPECT_LE(rect.origin.y + rect.height, him.origin.y + him.height / 4) << "the bubble stands above him";
            EXPECT_TRUE(GFX::RectsOverlap({rect.origin.x, him.origin.y, rect.width, 1}, him))
                << "its tail points down at him";
            GFX::TBlitter* words = screen.FindByTag("professormessage" + std::to_string(i));
            ASSERT_NE(words, nullptr);
            // Above the tail, which takes the lower 40 units of the picture.
            const GFX::TMyRect body{rect.origin.x, rect.origin.y, rect.width,
                                    rect.height - int32_t(40 * host->GetSurfaceFactory()->GetScaleFactor())};
            EXPECT_TRUE(Inside(words->GetCurrentRect(), body)) << "the words fit their bubble";
        }
        EXPECT_EQ(bubbles, 1);
        const std::vector<GFX::TMyRect> parts = BoardParts(play.GetBoard());
        for (const GFX::TMyRect& part : shown) {
            EXPECT_TRUE(Inside(part, Screen())) << part.origin.x << "," << part.origin.y;
            for (const GFX::TMyRect& piece : parts)
                EXPECT_FALSE(GFX::RectsOverlap(part, piece))
                    << part.origin.x << "," << part.origin.y << " " << part.width << "x" << part.height
                    << " covers the board at " << piece.origin.x << "," << piece.origin.y;
        }
        play.DismissProfessor(true);
        // As long as his leaving keeps the board: the greeting's countdown runs on meanwhile.
        host->RunFramesFor(NoNo::TProfessorPresenter::kLeavingMs, false);
    }

    testsupport::ScopedEnvironment screenSize{GFX::kScreenSizeVariable, GetParam().screenSize};
};

} // namespace

TEST_P(ProfessorRoomOnHostTest, HeAndHisBubbleStandBesideTheBoardWhateverHeSays)
{
    std::unique_ptr<playtest::TCatalogTranslator> german;
    if (std::string(GetParam().language) == "de")
        german = std::make_unique<playtest::TCatalogTranslator>("de");
    // The quest's first level: he greets the player as it comes in.
    NoNo::S41_Regular& play = StartQuestLevel(kFullPicture, 0);
    ASSERT_EQ(host->GetScreenSurface()->GetWidth(), std::stoi(GetParam().screenSize));
    ExpectBesideTheBoard(play, "greeting");

    NoNo::TBoard& board = play.GetBoard();
    play.GetPlay().GetView().ShowExplanation(
        1,
        GFX::TranslateText("Dieses Feld war verflucht. Der Fluch hat Dir etwas Zeit abgezogen, und "
                           "Dir bleibt weniger Zeit zum L\xF6sen des R\xE4tsels \xFC"
                           "brig."),
        board.GetField(7, 7).get());
    ExpectBesideTheBoard(play, "explanation");

    play.GetPlay().GetView().ShowExplanation(
        4,
        GFX::TranslateText("Hinter diesem Feld war ein Edelstein, und er ist durch den Hammer "
                           "kaputtgegangen. Der magische Kleber hat ihn wieder zusammengef\xFCgt, "
                           "aber du hast nur noch ") +
            "3" +
            GFX::TranslateText(" Portionen Kleber \xFC"
                               "brig!"),
        board.GetField(14, 0).get());
    ExpectBesideTheBoard(play, "mendedgem");

    // His warning when the hand goes for a trap, the longer of its two forms.
    play.GetPlay().GetView().ShowProfessorMessage(
        GFX::TranslateText("Vorsicht, dieses Feld ist verflucht!\nKlicke zuerst auf den "
                           "Hammer-Knopf und dann auf das Feld, um es zu zerschlagen."),
        true, false);
    ExpectBesideTheBoard(play, "trapwarning");

    play.GetPlay().GetProgress().secondsLeft = 200;
    play.GetPlay().GetView().OfferHelp(0, 8, 1);
    ExpectBesideTheBoard(play, "help");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ProfessorRoomOnHostTest, ::testing::ValuesIn(kRoomCases),
                         [](const ::testing::TestParamInfo<TRoomCase>& info) { return std::string(info.param.name); });
