#include "game/boardview/BoardGeometry.h"
#include "game/play/states/S41_Regular.h"

// The end of a level on the game screen: the solution's caption, the tally, the game-over banner and
// where the player goes next.

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/GameOverBanner.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/rules/SuspendedGame.h"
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
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

GFX::TBlitter* S41_Regular::ShowLevelSolution()
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || m_owner == nullptr || !m_owner->GetLevel() || m_board->GetWidth() <= 0 ||
        m_board->GetHeight() <= 0)
        return nullptr;
    const GFX::TMyPoint top = FieldCentre(*m_board->GetField(m_board->GetWidth() / 2, 0));
    int32_t hintsTop = top.y;
    for (const auto& column : m_board->GetColumnLines())
        if (const auto& hint = column->GetHint();
            hint && Sprite(*hint).GetBlitter() != nullptr && Sprite(*hint).GetBlitter()->IsShown())
            hintsTop = std::min(hintsTop, Sprite(*hint).GetBlitter()->GetCurrentRect().origin.y);
    // Without music the sweep takes one beat of the game's default tempo.
    GFX::TBlitter* caption = TLevelSolutionCaption::Show(*screen, m_owner->GetLevel()->solution, top, hintsTop,
                                                         CellSizeOf(*m_board), GetScreenScale(), 480);
    if (caption != nullptr)
        PlaySound("appear2.ogg");
    return caption;
}

void S41_Regular::OnBoardSolved()
{
    // The gems the counter shows go into the profile's gem total.
    const int32_t gems = m_gemCounter ? m_gemCounter->GetFilledCount() : m_board->CountGems();
    // A play-test records nothing: its scratch profile and no progress to store into.
    TGameProgress* progress = m_testProfile ? nullptr : GetProgress();
    // The record to beat is read before this level's score joins the table.
    const TTallyRecordFacts record = m_owner != nullptr && m_owner->GetLevel()
                                         ? TLevelTallyOverlay::ReadRecord(progress, m_owner->GetLevel()->index)
                                         : TTallyRecordFacts{};
    const TLevelTallies tallies = m_play->CompleteLevel(progress, gems);
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr) {
        LeaveToNextScreen(false);
        return;
    }
    TTempleCarving::Reveal(*screen, LayoutOf(*m_board));
    TLevelTallyOverlay::TLevel level{.progress = &m_play->GetProgress(), .tallies = tallies, .levelsSolved = {}};
    if (const TProfileState* solver = PlayerProfile())
        level.levelsSolved = solver->levelsSolved;
    std::optional<TLevelTallySequence::TSetup> setup = TLevelTallyOverlay::Open(*screen, level, m_elements.time);
    if (!setup) {
        LeaveToNextScreen(false);
        return;
    }
    ConnectWidgets();
    setup->record = record;
    m_tally = std::make_unique<TLevelTallySequence>(static_cast<ILevelTallyScreen&>(*this), std::move(*setup));
    if (GFX::TGameBase* host = GetScreenHost())
        AddConnection(host->ConnectFrameListener(this, [this] {
            if (m_tally)
                m_tally->Advance();
        }));
    m_tally->Start();
}

std::string S41_Regular::LevelComment() const
{
    return m_owner != nullptr && m_owner->GetLevel() ? m_owner->GetLevel()->comment : std::string();
}

void S41_Regular::FadeOutMusic(int32_t milliseconds)
{
    GameMusicOutput().SlideVolume(0, milliseconds);
}

void S41_Regular::PlayWinTune()
{
    IGameMusicOutput& music = GameMusicOutput();
    // A jingle: it plays once.
    if (music.Load(kWinTune, 4, false))
        music.Play();
}

void S41_Regular::RemarkClearOf(const std::string& text, std::vector<GFX::TMyRect> keepClear)
{
    m_professorKeepClear = std::move(keepClear);
    ShowProfessor(text, false, false, nullptr, false);
    m_professorKeepClear.clear();
}

bool S41_Regular::IsTallyRunning() const
{
    return m_tally && m_tally->IsRunning();
}

void S41_Regular::LoseLevelScreens()
{
    if (m_owner == nullptr)
        return;
    FollowAfterLevel(
        LeaveLostLevel(TLostLevelEnding::LossOf(*m_play), !m_testProfile && m_play->ShouldOfferTutorialAgain()));
}

void S41_Regular::LeaveToNextScreen(bool toTemple)
{
    if (m_owner == nullptr)
        return;
    IGameMusicOutput& music = GameMusicOutput();
    FadeOutWinTune(music);
    FollowAfterLevel(LeaveLevel(toTemple));
    // The next game tune comes in under the fading win tune and plays on into the next screen.
    EnsureGameMusic(music);
}

void S41_Regular::FollowAfterLevel(const TAfterLevel& after)
{
    NoNo::FollowAfterLevel(*m_owner, after);
}

void S41_Regular::SaveSuspendedGame()
{
    TGameProgress* progress = GetProgress();
    if (m_testProfile || progress == nullptr || m_owner == nullptr || !m_owner->GetLevel())
        return;
    StoreSuspendedGame(*progress, *m_play, m_owner->GetLevel()->index);
}

void S41_Regular::ShowGameOver(const std::string& text)
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        sound->FadeOutSample("ticktock.ogg", 10);
        sound->ScheduleSample("gameover.ogg", sound->GetMusicSyncTime(), 100, 100, false);
    }
    m_play->SetGameOver(true);
    // The banner comes once the professor has left.
    DismissProfessor(true, [this, text] {
        if (GetScreen() == nullptr || !m_places)
            return;
        const bool hasBoard = m_board->GetWidth() > 0 && m_board->GetHeight() > 0;
        const TGameOverBannerRoom room = hasBoard ? GameOverBannerRoom() : TGameOverBannerRoom{};
        TGameOverBanner::Show(*GetScreen(), text, m_places->gameOver, hasBoard ? &room : nullptr);
    });
}

TGameOverBannerRoom S41_Regular::GameOverBannerRoom() const
{
    TGameOverBannerRoom room;
    room.area = GetBoardArea();
    room.topMiddleField = FieldCentre(*m_board->GetField(m_board->GetWidth() / 2, 0));
    room.cell = CellSizeOf(*m_board);
    room.scale = GetScreenScale();
    for (const auto& [lines, rects] :
         {std::pair{&m_board->GetColumnLines(), &room.columnHints}, std::pair{&m_board->GetRowLines(), &room.rowHints}})
        for (const auto& line : *lines)
            if (line->GetHint())
                rects->push_back(Sprite(*line->GetHint()).GetRect());
    return room;
}

} // namespace NoNo
