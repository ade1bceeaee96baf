#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/menus/ComplexMenuState.h"
#include "game/model/Board.h"

namespace NoNo {

struct TLevel;

// The state that plays one level: it loads the level into a board, resumes the game the player
// left in it, and runs the sub-state of the level's game mode (the regular one by default).
class S40_GameMain : public GFX::TComplexMenuState
{
public:
    static constexpr const char* kScreenName = "s40_gamemain_noscript";

    // A level file; fileOnly (the arcade, bonus levels) never resumes a suspended game.
    S40_GameMain(const std::string& levelFile, bool fileOnly);
    // A quest level.
    explicit S40_GameMain(std::shared_ptr<TLevel> level);
    // Around a ready sub-state (the tutorials): nothing is loaded.
    explicit S40_GameMain(std::shared_ptr<TAbstractState> subState);
    ~S40_GameMain() override;

    void SaveSuspendedGame() override;

    const std::shared_ptr<TLevel>& GetLevel() const { return m_level; }
    const std::shared_ptr<TBoard>& GetBoard() const { return m_board; }
    const std::shared_ptr<TAbstractState>& GetPlaySubState() const { return m_subState; }
    bool WasResumed() const { return m_resumed; }
    // True once when the player's suspended game of this level could not be read (the level
    // started fresh instead): the game screen tells the player.
    bool TakeUnreadableSuspensionNotice() { return std::exchange(m_suspensionUnreadable, false); }

protected:
    void OnEnter() override;
    using GFX::TComplexMenuState::OnExit;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;

private:
    void StartLevel(const std::string& levelFile, bool fileOnly);

    std::shared_ptr<TLevel> m_level;
    std::shared_ptr<TBoard> m_board;
    std::shared_ptr<TAbstractState> m_subState;
    bool m_resumed = false;
    bool m_suspensionUnreadable = false;
};

} // namespace NoNo
