#include "game/play/states/S40_GameMain.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/resources/ResManager.h"
#include "game/model/LevelLoadError.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/SuspendedGame.h"
#include "game/play/states/PlaySubStateFactory.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S40_GameMain::S40_GameMain(const std::string& levelFile, bool fileOnly) : TComplexMenuState(kScreenName)
{
    StartLevel(levelFile, fileOnly);
}

S40_GameMain::S40_GameMain(std::shared_ptr<TLevel> level) : TComplexMenuState(kScreenName), m_level(std::move(level))
{
    StartLevel(m_level->path, false);
}

S40_GameMain::S40_GameMain(std::shared_ptr<TAbstractState> subState)
    : TComplexMenuState(kScreenName), m_subState(std::move(subState))
{
    SetInitialSubState(m_subState);
}

S40_GameMain::~S40_GameMain() = default;

void S40_GameMain::StartLevel(const std::string& levelFile, bool fileOnly)
{
    const int32_t levelIndex = m_level ? m_level->index : -1;
    TLoadedLevel loaded = LoadLevelForPlay(levelFile, fileOnly, levelIndex, GetProgress(), false);
    m_board = loaded.board;
    m_resumed = loaded.resumed;
    m_suspensionUnreadable = loaded.suspensionUnreadable;
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("jungle5.ogg", 2000);
    m_subState = CreatePlaySubState(m_board->GetGameMode(), *this, m_board, m_resumed);
    if (!m_subState)
        throw TLevelLoadError(levelFile + ": the level's game mode " + std::to_string(m_board->GetGameMode()) +
                              " cannot be played");
    SetInitialSubState(m_subState);
}

void S40_GameMain::OnEnter()
{
    GFX::TComplexMenuState::OnEnter();
    // The loading window's, the menus' and the temple map's pictures are not drawn while a level
    // runs; given back now, they load again from the graphics cache when a screen draws them.
    if (GFX::TResManager* resources = GFX::TResManager::GetSingleton())
        for (const char* script : {"resources-loadingwindow.krc", "resources-frontend.krc", "resources-temple.krc"})
            resources->UnloadScriptResources(script);
}

void S40_GameMain::OnExit(const std::shared_ptr<TAbstractState>& next)
{
    // Left while the pause or the game menu lay over it, the level's screen was kept for their end,
    // which does not come now: it goes with the level, the board's pieces first. Left in the
    // tree it would keep drawing tiles whose pictures the next board paints anew.
    GFX::TGameBase* host = GetScreenHost();
    auto* play = dynamic_cast<GFX::TMenuStateBase*>(m_subState.get());
    if (play != nullptr && play->GetScreen() != nullptr && host != nullptr && !host->IsQuitRequested())
        play->OnExit(nullptr);
    GFX::TComplexMenuState::OnExit(next);
}

void S40_GameMain::SaveSuspendedGame()
{
    // The level's own sub-state stores the game, also while the pause or the game menu lies over it.
    if (auto* menu = dynamic_cast<GFX::TMenuStateBase*>(m_subState.get()))
        menu->SaveSuspendedGame();
}

} // namespace NoNo
