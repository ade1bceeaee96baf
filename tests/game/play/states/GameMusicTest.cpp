// The game screen's music as a level starts, as the level-complete tune gives way, and as a
// tutorial starts after the story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/states/GameMusic.h"
#include "tests/support/RecordingGameMusic.h"

namespace {

using Calls = std::vector<std::string>;
constexpr int kPlaying = NoNo::IGameMusicOutput::kPlaying;
constexpr int kNoModule = NoNo::IGameMusicOutput::kNoModule;
constexpr int kLoaded = NoNo::IGameMusicOutput::kLoaded;

// Whether the tune is kept depends on the module, its state and whether it is still active. A
// playing menu tune gets a volume slide, while the win tune or no module leads to a load.
TEST(GameMusicTest, ALevelKeepsAPlayingTuneAndFollowsTheWinTuneWithTheNextGameTune)
{
    struct Case
    {
        const char* what;
        const char* module;
        int state;
        // Kept apart from the state: kPlaying with false here stands for a tune that was started
        // and has since stopped.
        bool active;
        Calls calls;
    };
    const Case cases[] = {
        {"the menus' tune plays on, back at full volume", "welcome.mo3", kPlaying, true, {"slide 100 3000"}},
        {"after the win tune the first game tune",
         "win3.mo3",
         kPlaying,
         true,
         {"load Land Of Fantasy.mo3 4 loop", "play"}},
        {"no music at all", "", kNoModule, false, {"load Land Of Fantasy.mo3 4 loop", "play"}},
        {"a game tune that stopped starts again", "welcome.mo3", kPlaying, false, {"state 2", "play"}},
        {"a loaded tune not started yet", "Land Of Fantasy.mo3", kLoaded, false, {"play"}},
    };
    for (const Case& c : cases) {
        // A new recorder per case starts with no calls, so the whole list can be compared, order
        // included.
        testsupport::TRecordingGameMusic music;
        music.module = c.module;
        music.state = c.state;
        music.active = c.active;
        NoNo::StartLevelMusic(music);
        EXPECT_EQ(music.calls, c.calls) << c.what;
    }
}

TEST(GameMusicTest, TheTwoGameTunesTakeTurnsAfterEachWinTune)
{
    // One recorder serves all four rounds because the turn goes with it: the cases above use a new
    // one each time and get Land Of Fantasy.mo3 each time.
    testsupport::TRecordingGameMusic music;
    std::vector<std::string> tunes;
    for (int level = 0; level < 4; ++level) {
        // Puts the win tune back before each level starts, as a game tune still playing would be
        // kept and no turn taken. Rounds 0 and 2 then give the first tune, 1 and 3 the second.
        music.Load(NoNo::kWinTune, 4, true);
        music.Play();
        NoNo::StartLevelMusic(music);
        tunes.push_back(music.module);
    }
    EXPECT_EQ(tunes, (Calls{"Land Of Fantasy.mo3", "welcome.mo3", "Land Of Fantasy.mo3", "welcome.mo3"}));
}

// Leaving a level: the win tune fades out over 400 ms under the next game tune; a game tune plays on.
TEST(GameMusicTest, LeavingALevelFadesTheWinTuneOutAndEnsuresTheGameMusic)
{
    struct Case
    {
        const char* what;
        const char* module;
        bool active;
        Calls calls;
    };
    // The win tune is faded and replaced even when it has ended. A stopped game tune needs a bare
    // play here, whereas StartLevelMusic records a state change before it.
    const Case cases[] = {
        {"the win tune still plays", "win3.mo3", true, {"slide 0 400", "load Land Of Fantasy.mo3 4 loop", "play"}},
        {"the win tune has ended", "win3.mo3", false, {"slide 0 400", "load Land Of Fantasy.mo3 4 loop", "play"}},
        {"a game tune plays on", "welcome.mo3", true, {}},
        {"a game tune that stopped starts again", "welcome.mo3", false, {"play"}},
    };
    for (const Case& c : cases) {
        testsupport::TRecordingGameMusic music;
        music.module = c.module;
        music.state = kPlaying;
        music.active = c.active;
        // The fade has to come first, while the win tune is still the loaded module. After
        // EnsureGameMusic it would find the next game tune there.
        NoNo::FadeOutWinTune(music);
        NoNo::EnsureGameMusic(music);
        EXPECT_EQ(music.calls, c.calls) << c.what;
    }
}

TEST(GameMusicTest, ATutorialAfterTheStoryPlaysTheWelcomeTune)
{
    struct Case
    {
        const char* what;
        const char* module;
        int state;
        bool active;
        Calls calls;
    };
    // Each case ends by setting the volume, whether the tune was loaded, restarted or kept. The
    // kept tune slides back over 1000 ms, quicker than the 3000 ms at a level's start.
    const Case cases[] = {
        {"the story's tune gives way",
         "story.mo3",
         kPlaying,
         true,
         {"load welcome.mo3 4 loop", "state 2", "play", "volume"}},
        // The main menu faded it out as it left.
        {"the welcome tune plays on and comes back", "welcome.mo3", kPlaying, true, {"slide 100 1000", "volume"}},
        {"a stopped tune starts again", "welcome.mo3", kPlaying, false, {"state 2", "play", "volume"}},
    };
    for (const Case& c : cases) {
        testsupport::TRecordingGameMusic music;
        music.module = c.module;
        music.state = c.state;
        music.active = c.active;
        NoNo::StartTutorialMusic(music);
        EXPECT_EQ(music.calls, c.calls) << c.what;
    }
}

} // namespace
