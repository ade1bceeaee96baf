#include "game/play/states/RegularEntry.h"

#include <algorithm>
#include <cstdint>

#include "engine/foundation/DeveloperLog.h"
#include "engine/host/GameBase.h"
#include "game/model/Board.h"
#include "game/model/GameRun.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/StageBanner.h"
#include "game/play/hud/HudCounters.h"
#include "game/play/hud/TimeDisplay.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/RegularBoardLayer.h"
#include "game/play/states/RegularEntryScreen.h"
#include "game/play/states/RegularPlayView.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tally/TempleCarving.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TRegularEntry::Prepare(GFX::TCompositeBlitter& screen, const std::string& screenName, bool gameScreen,
                            bool returning)
{
    TLevelPlay& play = m_screen.GetPlay();
    TBoard& board = m_screen.GetBoard();
    THudCounters& hud = m_parts.hud;
    TProfileState* profile = m_screen.PlayerProfile();
    const int32_t cycle = profile != nullptr ? profile->cycle : 0;
    LookUpScreen(screen, screenName, gameScreen, board.GetGameMode() == gmS41_Regular && cycle == 1);
    GFX::TGameBase* host = GetScreenHost();
    hud.PrepareEntry({.level = profile != nullptr ? profile->currentLevel : 0,
                      .developer = host != nullptr && host->GetInput().GetHiddenWord().WasFound(),
                      .mouseButtonsAreTools = profile != nullptr && profile->rightMouseButtonOption != 0});
    hud.ShowGlue(play.GetProgress().glueLeft);
    // A tutorial chooses its own music.
    if (!play.GetOptions().tutorialRunning)
        StartLevelMusic(m_screen.Music());

    // A fresh regular level gets less time in each later cycle of the quest.
    TCurrentLevelProgress& progress = play.GetProgress();
    TLevelSettings& settings = board.GetSettings();
    if (progress.secondsLeft == settings.TotalTime && board.GetGameMode() == gmS41_Regular) {
        settings.TotalTime /= (cycle + 1);
        progress.secondsLeft = settings.TotalTime;
    }
    m_parts.view.TimeChanged(std::max(progress.secondsLeft, 0), 0);
    m_parts.time.StartTimeLapse(settings.TotalTime);
    // A resumed level's picture catches up with the time already used.
    if (const int32_t used = settings.TotalTime - std::max(progress.secondsLeft, 0); used > 0)
        m_parts.view.TimeLapseMoved(used, returning ? 1 : 3000);
    hud.ShowScore(play.GetProgress().score);
    hud.ShowBoardSize(board.GetWidth(), board.GetHeight());
    // Back from a box over the level the hammer stays in hand; the owl's question went with the professor.
    play.SelectTool(returning && board.GetCurrentTool() == kToolHammer ? kToolHammer : kToolHand, true);
    // A gem already on the counter would keep the picture of the scale the board drawing replaces.
    m_parts.boardLayer.CreateGemCounter(false);
    hud.ShowOwls(play.GetProgress().owlsLeft);
    m_parts.view.CountersChanged();
    if (host != nullptr)
        m_screen.ConnectSecondTicks();
    if (S40_GameMain* owner = m_screen.GetOwner(); owner != nullptr && owner->GetLevel())
        hud.ShowLevelNumber(owner->GetLevel()->index);
    TTempleCarving::Prepare(screen, profile != nullptr ? profile->GetTempleOfLevel() : 0);
}

void TRegularEntry::LookUpScreen(GFX::TCompositeBlitter& screen, const std::string& screenName, bool gameScreen,
                                 bool threePots)
{
    // The game screen must hold every element; the tutorial's own screen holds what it shows.
    m_parts.elements = TRegularScreenElements::Look(
        screen, screenName,
        gameScreen ? TRegularScreenElements::TNeed::Every : TRegularScreenElements::TNeed::WhatIsThere, threePots);
    m_parts.places = TGameScreenPlaces::Read();
    m_parts.hud.Attach(&m_parts.elements);
    m_parts.time.Attach(&m_parts.elements, m_parts.places ? &*m_parts.places : nullptr);
}

void TRegularEntry::Forget()
{
    m_parts.hud.Attach(nullptr);
    m_parts.time.Attach(nullptr, nullptr);
    m_parts.elements = {};
}

GFX::TBlitter* TRegularEntry::ShowStageBanner(GFX::TCompositeBlitter* screen)
{
    S40_GameMain* owner = m_screen.GetOwner();
    if (owner == nullptr || !owner->GetLevel() || screen == nullptr || !m_parts.places)
        return nullptr;
    TProfileState* profile = m_screen.PlayerProfile();
    const int32_t solved = profile != nullptr ? profile->levelsSolved : 0;
    std::string templeName;
    if (const TTempleIndex* temples = TempleIndex(); temples != nullptr && profile != nullptr) {
        const int32_t temple = profile->GetTempleOfLevel();
        if (const TTemple* found = temples->FindTemple(temple))
            templeName = found->name;
        else
            // A temple index without this temple: the banner shows the stage alone.
            GFX::WriteMainLogLine("The stage banner has no temple name: the temple index has no temple " +
                                  std::to_string(temple));
    }
    return TStageBanner::Show(*screen, *m_parts.places, templeName, GetStageNumber(solved));
}

} // namespace NoNo
