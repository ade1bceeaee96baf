#pragma once

// A quest level on the real game screen for the tests that drive one of the screen's presenters
// directly: the screen's places, the samples and cursors asked for, the main log, and pictures or
// fonts taken out of the resources, as a data set without them would leave the game.

#include "tests/game/play/onhost/GameHostTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/resources/ResManager.h"
#include "game/boardview/BoardGeometry.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/states/S41_Regular.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/RecordingGameControl.h"
#include "tests/support/SampleRecorder.h"
#include "tests/support/ScopedHooks.h"

namespace playscreentest {

class TPresenterOnHostTest : public TQuestLevelOnHostTest
{
protected:
    void SetUp() override
    {
        TQuestLevelOnHostTest::SetUp();
        if (!m_started || HasFatalFailure())
            return;
        GFX::TService<GFX::IGameControl>::Register(control);
        samples.Listen();
        boxes.Clear();
    }

    void TearDown() override
    {
        if (m_started) {
            host->GetStateManager().ClearStates();
            GFX::CollectDeferredStates();
            GFX::TService<GFX::IGameControl>::Withdraw(control);
        }
        m_main.reset();
        TQuestLevelOnHostTest::TearDown();
    }

    // The picture as the player's current quest level, past its opening, with the screen's places.
    NoNo::S41_Regular& StartLevel(const std::vector<std::string>& picture)
    {
        NoNo::S41_Regular& play = StartQuestLevel(picture);
        m_places = NoNo::TGameScreenPlaces::Read();
        return play;
    }

    const NoNo::TGameScreenPlaces& Places() const { return *m_places; }

    // The resource gone from the registry, as from a data set that lacks it.
    static void TakeOut(const std::string& name)
    {
        GFX::TResManager* resources = GFX::TResManager::GetSingleton();
        ASSERT_NE(resources, nullptr);
        ASSERT_TRUE(resources->RemoveResource(name)) << name << " is no resource, or one in use";
    }

    // The main log's lines that hold the text.
    static std::vector<std::string> LogLines(const std::string& part)
    {
        std::vector<std::string> found;
        TMainLogFile* log = TMainLogFile::GetSingleton();
        if (log == nullptr)
            return found;
        log->Flush();
        std::ifstream in(log->GetPath());
        for (std::string line; std::getline(in, line);)
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // A missing picture or font written to the log, and none of what ends a game: no message box, no
    // fatal error.
    void ExpectOnlyLogged(const std::string& line)
    {
        EXPECT_EQ(LogLines(line).size(), 1u) << line;
        EXPECT_TRUE(LogLines("FATAL EXCEPTION").empty());
        EXPECT_TRUE(LogLines("Missing resource").empty());
        EXPECT_TRUE(boxes.Shown().empty());
    }

    // A click with the chosen tool on the field, as the player gives it.
    static void Click(NoNo::S41_Regular& play, int32_t x, int32_t y)
    {
        const GFX::TMyPoint at = LayoutOf(play.GetBoard()).GetFieldCentre(x, y);
        play.GetPlay().OnMouseDown({at.x, at.y, true, false});
        play.GetPlay().OnMouseUp();
    }

    static GFX::TMyPoint Centre(const GFX::TMyRect& rect)
    {
        return {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }

    testsupport::TRecordingGameControl control;
    testsupport::TSampleRecorder samples{testsupport::TSampleListening::Later{}};
    std::optional<NoNo::TGameScreenPlaces> m_places;
    testsupport::TRecordedMessageBoxes boxes;
};

} // namespace playscreentest
