/*
 * A solved level goes through Finish and its TLevelFinish, while OpenTally completes the level in
 * the rules and then runs the counting frame by frame. A lost one is noticed by OnSecond when the
 * time is out or by OnClockTick when the glue is used up, and m_endHandled lets just one of them
 * start a TLostLevelEnding. These parts are given this object as their view of the screen, and the
 * short methods at the end pass such calls on to the real one.
 */
#include "game/play/states/RegularLevelEnd.h"

// The end of a level on the game screen: the solution's caption, the tally, the game-over banner and
// where the player goes next.

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/GameOverBanner.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tally/LevelFinish.h"
#include "game/play/tally/LevelSolutionCaption.h"
#include "game/play/tally/LevelTallyOverlay.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tally/LostLevelEnding.h"
#include "game/play/tally/TempleCarving.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

TRegularLevelEnd::TRegularLevelEnd(IRegularEndScreen& screen) : m_screen(screen) {}

// Defaulted here, where the tally and ending types are complete, as their owning pointers need to
// destroy them.
TRegularLevelEnd::~TRegularLevelEnd() = default;

GFX::TBlitter* TRegularLevelEnd::ShowSolutionTitle()
{
    GFX::TCompositeBlitter* screen = m_screen.EndStage();
    S40_GameMain* owner = m_screen.GetOwner();
    TBoard& board = m_screen.GetBoard();
    // An empty board has no top middle field to place the caption by, so it gets no caption.
    if (screen == nullptr || owner == nullptr || !owner->GetLevel() || board.GetWidth() <= 0 || board.GetHeight() <= 0)
        return nullptr;
    // The halving is in whole numbers: a board 15 wide gives column 7, its centre, and one 10 wide
    // gives column 5, just right of the middle.
    const GFX::TMyPoint top = FieldCentre(*board.GetField(board.GetWidth() / 2, 0));
    // Starts from the field's centre, so there is a value even when no column hint is shown.
    // Smaller y is higher: from 120, shown hints with tops at 60 and 44 bring it to 44.
    int32_t hintsTop = top.y;
    for (const auto& column : board.GetColumnLines())
        if (const auto& hint = column->GetHint();
            hint && Sprite(*hint).GetBlitter() != nullptr && Sprite(*hint).GetBlitter()->IsShown())
            hintsTop = std::min(hintsTop, Sprite(*hint).GetBlitter()->GetCurrentRect().origin.y);
    // Without music the sweep takes one beat of the game's default tempo.
    GFX::TBlitter* caption = TLevelSolutionCaption::Show(*screen, owner->GetLevel()->solution, top, hintsTop,
                                                         CellSizeOf(board), GetScreenScale(), 480);
    if (caption != nullptr)
        PlaySound("appear2.ogg");
    return caption;
}

// The level is completed in the rules before the stage is looked up, so a missing stage or an
// overlay that does not open skips only the show, and the player moves on at once.
void TRegularLevelEnd::OpenTally()
{
    TBoard& board = m_screen.GetBoard();
    S40_GameMain* owner = m_screen.GetOwner();
    // The gems the counter shows go into the profile's gem total.
    TGemCounter* counter = m_screen.GetGemCounter();
    // Without a counter the board's own count is taken.
    const int32_t gems = counter != nullptr ? counter->GetFilledCount() : board.CountGems();
    // A play-test records nothing: its scratch profile and no progress to store into.
    TGameProgress* progress = m_screen.IsPlayTest() ? nullptr : NoNo::GetProgress();
    // The record to beat is read before this level's score joins the table.
    const TTallyRecordFacts record = owner != nullptr && owner->GetLevel()
                                         ? TLevelTallyOverlay::ReadRecord(progress, owner->GetLevel()->index)
                                         : TTallyRecordFacts{};
    const TLevelTallies tallies = GetPlay().CompleteLevel(progress, gems);
    GFX::TCompositeBlitter* screen = m_screen.EndStage();
    if (screen == nullptr) {
        m_screen.LeaveToNextScreen(false);
        return;
    }
    TTempleCarving::Reveal(*screen, LayoutOf(board));
    TLevelTallyOverlay::TLevel level{.progress = &GetPlay().GetProgress(), .tallies = tallies, .levelsSolved = {}};
    // Read after CompleteLevel, so the tally sees the profile as that call left it; without a
    // profile the value stays empty.
    if (const TProfileState* solver = PlayerProfile())
        level.levelsSolved = solver->levelsSolved;
    std::optional<TLevelTallySequence::TSetup> setup =
        TLevelTallyOverlay::Open(*screen, level, m_screen.GetScreenElements().time);
    if (!setup) {
        m_screen.LeaveToNextScreen(false);
        return;
    }
    // Has to follow Open, so that the buttons the tally put on the screen answer too.
    m_screen.ConnectButtons();
    // Goes in before the setup is moved into the sequence on the next line.
    setup->record = record;
    m_tally = std::make_unique<TLevelTallySequence>(static_cast<ILevelTallyScreen&>(*this), std::move(*setup));
    // The callback can run for as long as the screen stays connected, so it tests m_tally on each
    // frame. It captures this object, which must outlive the connection.
    m_screen.ConnectEachFrame([this] {
        if (m_tally)
            m_tally->Advance();
    });
    m_tally->Start();
}

std::string TRegularLevelEnd::LevelComment() const
{
    const S40_GameMain* owner = m_screen.GetOwner();
    return owner != nullptr && owner->GetLevel() ? owner->GetLevel()->comment : std::string();
}

void TRegularLevelEnd::FadeOutMusic(int32_t milliseconds)
{
    // Slides the volume down to 0 but does not stop the tune.
    m_screen.Music().SlideVolume(0, milliseconds);
}

// Plays only what was loaded: when Load fails, nothing is started.
void TRegularLevelEnd::PlayWinTune()
{
    IGameMusicOutput& music = m_screen.Music();
    // A jingle: it plays once.
    if (music.Load(kWinTune, 4, false))
        music.Play();
}

// The areas travel through m_professorKeepClear, not as an argument: they stand only while
// ProfessorRemarks runs and are cleared right after, so a later remark does not keep clear of
// them. Whatever places the professor must read them during that call.
void TRegularLevelEnd::RemarkClearOf(const std::string& text, std::vector<GFX::TMyRect> keepClear)
{
    m_professorKeepClear = std::move(keepClear);
    m_screen.ProfessorRemarks(text, false);
    m_professorKeepClear.clear();
}

void TRegularLevelEnd::AbortTally()
{
    if (m_tally)
        m_tally->OnAbortClick();
}

bool TRegularLevelEnd::IsTallyRunning() const
{
    return m_tally && m_tally->IsRunning();
}

void TRegularLevelEnd::LeaveAfterLoss()
{
    S40_GameMain* owner = m_screen.GetOwner();
    if (owner == nullptr)
        return;
    TLevelPlay& play = GetPlay();
    // In a play-test the && stops before the play is asked about the tutorial.
    FollowAfterLevel(*owner, LeaveLostLevel(TLostLevelEnding::LossOf(play),
                                            !m_screen.IsPlayTest() && play.ShouldOfferTutorialAgain()));
}

void TRegularLevelEnd::ShowGameOver(const std::string& text)
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        // The ticking fades out while the game-over sound waits for the music's sync time, so the
        // two need not change at the same moment.
        sound->FadeOutSample("ticktock.ogg", 10);
        sound->ScheduleSample("gameover.ogg", sound->GetMusicSyncTime(), 100, 100, false);
    }
    // Set before the professor is sent off, so that the clock, which pauses the time picture while
    // the game is over, holds it still as he leaves.
    GetPlay().SetGameOver(true);
    // The banner comes once the professor has left.
    m_screen.DismissProfessor(true, [this, text] {
        // Stage and places are asked for only now, since the screen may have gone while the
        // professor was leaving. The text is captured by copy, because the caller's string may be
        // gone by then.
        const TGameScreenPlaces* places = m_screen.Places();
        if (m_screen.EndStage() == nullptr || places == nullptr)
            return;
        TBoard& board = GetBoard();
        const bool hasBoard = board.GetWidth() > 0 && board.GetHeight() > 0;
        const TGameOverBannerRoom room = hasBoard ? GameOverBannerRoom() : TGameOverBannerRoom{};
        // Without a board the banner gets a null room and has just the game-over place to go by.
        TGameOverBanner::Show(*m_screen.EndStage(), text, places->gameOver, hasBoard ? &room : nullptr);
    });
}

// Needs a board with at least one field, which ShowGameOver checks before calling.
TGameOverBannerRoom TRegularLevelEnd::GameOverBannerRoom() const
{
    TBoard& board = m_screen.GetBoard();
    TGameOverBannerRoom room;
    room.area = m_screen.GetBoardArea();
    room.topMiddleField = FieldCentre(*board.GetField(board.GetWidth() / 2, 0));
    room.cell = CellSizeOf(board);
    room.scale = GetScreenScale();
    // The pairs hold pointers, so the rectangles land in the room's own lists, columns first and
    // then rows. Lines without a hint are skipped, but a hint need not be shown to count, unlike
    // in ShowSolutionTitle.
    for (const auto& [lines, rects] :
         {std::pair{&board.GetColumnLines(), &room.columnHints}, std::pair{&board.GetRowLines(), &room.rowHints}})
        for (const auto& line : *lines)
            if (line->GetHint())
                rects->push_back(Sprite(*line->GetHint()).GetRect());
    return room;
}

// The clock's part in the ends ----------------------------------------------------------------------

void TRegularLevelEnd::OnSecond(bool outermost)
{
    // The loss itself runs frames (the professor leaving) that bring further seconds: the ending
    // waits for the handler that lost the level, so that the banner stands first.
    if (GetPlay().GetLevelEnd() == TLevelEnd::TimeOut && !m_endHandled && outermost) {
        // Later seconds still find the level timed out; the flag keeps them from starting the
        // ending again.
        m_endHandled = true;
        m_lostEnding = TLostLevelEnding::AfterTimeOut(*this);
    }
}

// True tells the clock to leave the rest of the tick alone: no automatic marks and no Finish. That
// is the answer while a glue loss waits, on the tick that starts its ending, and on every tick
// once Finish has run.
bool TRegularLevelEnd::OnClockTick(bool inside, bool mishapPlaying)
{
    if (GetPlay().GetLevelEnd() == TLevelEnd::GlueUsedUp && !m_endHandled) {
        // The flag stays unset while waiting, so each tick tries again until the running handler
        // and the mishap are through.
        if (inside || mishapPlaying)
            return true;
        m_endHandled = true;
        m_lostEnding = TLostLevelEnding::AfterGlueUsedUp(*this);
        return true;
    }
    // A true result from PrepareUpcomingBoard leaves m_boardAheadDone false, and the next tick
    // outside other handlers calls it again; the first false ends the calls.
    if (m_finishing && m_tally && m_tally->GetPhase() == TLevelTallyPhase::Done && !m_boardAheadDone) {
        // While the tally waits for its click, the next board's pictures are built beside this one's.
        if (!inside)
            m_boardAheadDone = !PrepareUpcomingBoard(UpcomingBoardAfterLevel(), m_screen.EndStage(), true);
    }
    return m_finishing;
}

void TRegularLevelEnd::Finish()
{
    // Set before Start, so that OnClockTick already answers true if a tick comes in meanwhile and
    // the clock cannot call Finish twice.
    m_finishing = true;
    m_levelFinish = std::make_unique<TLevelFinish>(static_cast<ILevelFinishScreen&>(*this));
    m_levelFinish->Start();
}

// Parts never made are passed over. The others are detached but kept, so the frame callback and
// IsTallyRunning can still ask the tally.
void TRegularLevelEnd::Detach()
{
    if (m_tally)
        m_tally->Detach();
    if (m_levelFinish)
        m_levelFinish->Detach();
    if (m_lostEnding)
        m_lostEnding->Detach();
}

// What the ends see of the screen ---------------------------------------------------------------------

GFX::TCompositeBlitter* TRegularLevelEnd::LevelEndStage() const
{
    return m_screen.EndStage();
}

const TRegularScreenElements& TRegularLevelEnd::LevelEndElements() const
{
    return m_screen.GetScreenElements();
}

TBoard& TRegularLevelEnd::GetBoard()
{
    return m_screen.GetBoard();
}

void TRegularLevelEnd::StopPlayerInput()
{
    m_screen.StopPlayerInput();
}

TLevelPlay& TRegularLevelEnd::GetPlay()
{
    return m_screen.GetPlay();
}

void TRegularLevelEnd::PlaySound(const std::string& name)
{
    m_screen.PlaySound(name);
}

TProfileState* TRegularLevelEnd::PlayerProfile() const
{
    return m_screen.PlayerProfile();
}

void TRegularLevelEnd::ReadLevelComment(const std::string& comment)
{
    // True closes the buttons during this remark, where RemarkClearOf leaves them open.
    m_screen.ProfessorRemarks(comment, true);
}

bool TRegularLevelEnd::IsProfessorUp() const
{
    return m_screen.IsProfessorUp();
}

void TRegularLevelEnd::DismissProfessor(bool wait)
{
    m_screen.DismissProfessor(wait);
}

void TRegularLevelEnd::StartTallies()
{
    // The won level goes back to the screen here; OpenTally is not called directly.
    m_screen.OnBoardSolved();
}

void TRegularLevelEnd::LeaveForNextScreen()
{
    // False lets the quest decide the next screen instead of forcing the temple.
    m_screen.LeaveToNextScreen(false);
}

GFX::TBlitter* TRegularLevelEnd::TallyGluePot(int32_t index) const
{
    return m_screen.TallyGluePot(index);
}

TGemCounter* TRegularLevelEnd::GemPile() const
{
    return m_screen.GetGemCounter();
}

bool TRegularLevelEnd::IsProfessorGoing() const
{
    return m_screen.IsProfessorLeaving();
}

void TRegularLevelEnd::CloseDoorsOverTime()
{
    m_screen.CloseTimeDoors();
}

} // namespace NoNo
