// Pictures of a 25 x 20 level on the game screen, in English and in German: the clue digits of a
// large board as the player reads them.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/BlitSurface.h"
#include "game/model/GameProgress.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/support/GameMainStarts.h"

namespace {

// Both tests take the same path through PictureIn with another language code: it sets up a player,
// turns a computed pattern into a quest level, starts that on the host and saves the screen.
// PictureIn itself asserts only the board's width, so how the digits look is judged from the
// picture.
class LargeBoardHintsOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void PictureIn(const std::string& language);
};

// A field is a gem where the sum modulo 9 is below 5: row 0 gives 0, 5, 1, 6, 2 and so starts
// "#.#.#". The x * y term keeps the rows from being mere shifts of one another.
std::vector<std::string> TwentyFiveByTwenty()
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 20; ++y) {
        std::string row;
        for (int32_t x = 0; x < 25; ++x)
            row += (x * 5 + y * 3 + (x * y) % 7) % 9 < 5 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

void LargeBoardHintsOnHostTest::PictureIn(const std::string& language)
{
    // Stays empty for English; otherwise the translator lives until the function returns, past the
    // screenshot.
    std::optional<playtest::TCatalogTranslator> translated;
    if (language != "en")
        translated.emplace(language);
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    progress.GetCurrentProfile()->currentLevel = 3;
    progress.GetCurrentProfile()->levelsSolved = 3;
    auto level = SaveQuestLevel(TwentyFiveByTwenty(), 3);
    auto main = testsupport::MakeQuestLevel(level);
    StartOnHost(main);
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    ASSERT_EQ(play.GetBoard().GetWidth(), 25);
    // Language and screen width in the name keep the two tests' pictures apart.
    menutest::SaveScreenshot(*host->GetScreenSurface(),
                             "s41_large25x20_" + language + "-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(LargeBoardHintsOnHostTest, PictureOfALargeBoardInEnglish)
{
    PictureIn("en");
}

TEST_F(LargeBoardHintsOnHostTest, PictureOfALargeBoardInGerman)
{
    PictureIn("de");
}
