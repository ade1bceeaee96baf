// On the real game screen: the music as a level is left. The level-complete tune is a jingle that
// plays once; leaving after the tally fades it out over 400 ms while the next game tune comes in,
// and a level left in the middle keeps its game tune.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/InputEvents.h"
#include "game/model/BoardField.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelTallySequence.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/RecordingGameMusic.h"

namespace {

using Calls = std::vector<std::string>;

class LeavingLevelMusicOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    const std::vector<std::string> kPicture{"#.#.#", ".###.", "#####", ".#.#.", "#...#"};
};

} // namespace

TEST_F(LeavingLevelMusicOnHostTest, TheWinTunePlaysOnceAndFadesOutUnderTheNextGameTuneAsTheTallyIsLeft)
{
    testsupport::TRecordingGameMusic music;
    NoNo::S41_Regular& play = StartQuestLevel(kPicture, {.music = &music});
    ASSERT_EQ(music.calls, (Calls{"load Land Of Fantasy.mo3 4 loop", "play"}));
    music.calls.clear();
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(17000, false);
    ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done) << "the tally has ended";
    EXPECT_EQ(music.calls, (Calls{"slide 0 1200", "load win3.mo3 4", "play"})) << "the win tune does not loop";
    music.calls.clear();

    // The player goes on from the tally.
    play.OnCommand(GFX::TUserInteractionEvent{}, "additionabort");
    EXPECT_EQ(music.calls, (Calls{"slide 0 400", "load welcome.mo3 4 loop", "play"}));
    ApplySwitch();
    EXPECT_NE(host->GetStateManager().GetCurrentState(), m_main) << "the next screen comes";
}

TEST_F(LeavingLevelMusicOnHostTest, ALevelLeftInTheMiddleKeepsItsGameTune)
{
    testsupport::TRecordingGameMusic music;
    NoNo::S41_Regular& play = StartQuestLevel(kPicture, {.music = &music});
    music.calls.clear();
    play.LeaveToNextScreen(true);
    EXPECT_EQ(music.calls, Calls{});
    EXPECT_EQ(music.module, "Land Of Fantasy.mo3");
}
