// On the real game screen a cursed field the player has uncovered glows now and then, one of them about
// every eight seconds; a field still covered never glows, nor does one under a warning mark, whose glow
// would tell the player what lies under it.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/model/GameRun.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/GameHostTest.h"

namespace {

// One gem in the corner; every other field is cursed.
const std::vector<std::string> kPicture = {"#....", ".....", ".....", ".....", "....."};

class TrapGlowOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    void TearDown() override
    {
        m_watch.DisconnectAll(false);
        m_main.reset();
        TQuestLevelOnHostTest::TearDown();
    }

    // The field's tile plays the trap's glow now.
    static bool Glows(NoNo::TBoardField& field)
    {
        auto* tile = dynamic_cast<GFX::TDIBBlitter*>(NoNo::Sprite(field).GetBlitter());
        if (tile == nullptr || tile->GetAnimatorContainer().GetQueueLength() == 0)
            return false;
        const GFX::TTIFUser& front = tile->GetAnimatorContainer().GetFront();
        const auto* look = dynamic_cast<const GFX::TBlitAnimator*>(&front);
        return look != nullptr && look->GetName() == "trap-glow-anim" && front.IsRunning();
    }

    GFX::TTrackableListener m_watch;
};

} // namespace

TEST_F(TrapGlowOnHostTest, AnUncoveredCursedFieldGlowsWithinThePeriodACoveredOneNever)
{
    NoNo::S41_Regular& play = StartQuestLevel(kPicture);
    if (play.IsProfessorUp())
        play.DismissProfessor(true);
    // No idle help: while the professor speaks, no field glows.
    play.GetPlay().SetExplanationsSuppressed(true);
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& covered = *board.GetField(4, 4);
    NoNo::TBoardField& warned = *board.GetField(3, 4);
    board.ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
        if (!field->IsGem() && field.get() != &covered && field.get() != &warned)
            field->SetMark(NoNo::TFieldMark::Empty);
    });
    warned.SetMark(NoNo::TFieldMark::Warning);
    // The glows of the uncovering itself die down, and so does any glow of the period under way; a new
    // period starts.
    host->RunFramesFor(2500, false);
    NoNo::CurrentGameRun().framesToTrapGlow = NoNo::kTrapGlowPeriod;
    host->RunFramesFor(2200, false);
    board.ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) { ASSERT_FALSE(Glows(*field)); });

    const GFX::TMyTime start = GFX::TMyTime::Now();
    std::optional<int64_t> firstGlowMs;
    std::set<NoNo::TBoardField*> glowed;
    host->ConnectFrameListener(&m_watch, [&] {
        board.ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
            if (!Glows(*field))
                return;
            glowed.insert(field.get());
            if (!firstGlowMs)
                firstGlowMs = GFX::TMyTime::Now().ToMilliseconds() - start.ToMilliseconds();
        });
    });
    // Three periods.
    host->RunFramesFor(3 * NoNo::kTrapGlowPeriod * 1000, false);
    m_watch.DisconnectAll(false);

    ASSERT_TRUE(firstGlowMs.has_value()) << "no cursed field glowed";
    EXPECT_LE(*firstGlowMs, NoNo::kTrapGlowPeriod * 1000 + 500) << "the first glow came within one period";
    EXPECT_FALSE(play.IsProfessorUp());
    EXPECT_EQ(glowed.count(&covered), 0u) << "a covered field never glows";
    EXPECT_EQ(glowed.count(&warned), 0u) << "nor does one under a warning mark";
    for (NoNo::TBoardField* field : glowed) {
        EXPECT_FALSE(field->IsGem());
        EXPECT_EQ(field->GetMark(), NoNo::TFieldMark::Empty);
    }
}
