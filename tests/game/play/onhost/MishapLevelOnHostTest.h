#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TrackableListener.h"
#include "game/model/GameProgress.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/GameHostTest.h"

namespace playscreentest {

// A quest level of fifteen minutes whose first row holds a trap between two gems, for the player's
// mistakes on the real game screen: the player has read every explanation, so the professor comes only
// when a test calls him.
class TMishapLevelOnHostTest : public TQuestLevelOnHostTest
{
protected:
    // A field is a gem where the picture has '#'; (1, 0) is a trap, (0, 0) and (2, 0) gems.
    static inline const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

    void TearDown() override
    {
        m_watch.reset();
        m_main.reset();
        TGameHostTest::TearDown();
        m_progress.reset();
    }

    NoNo::S41_Regular& StartLevel()
    {
        NoNo::S41_Regular& play = StartQuestLevel(kPicture, {.totalTime = 900, .player = [](NoNo::TProfileState& ada) {
                                                                 ada.levelsSolved = 3;
                                                                 ada.helpCounts.assign(16, 1);
                                                             }});
        if (play.IsProfessorUp())
            play.DismissProfessor(true);
        return play;
    }

    // Runs after every frame the game plays, the frames the mishaps run inside a click among them.
    void WatchFrames(std::function<void()> look)
    {
        m_watch = std::make_unique<GFX::TTrackableListener>();
        host->ConnectFrameListener(m_watch.get(), std::move(look));
    }

    std::unique_ptr<GFX::TTrackableListener> m_watch;
};

} // namespace playscreentest
