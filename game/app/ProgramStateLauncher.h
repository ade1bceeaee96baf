#pragma once

#include <memory>
#include <vector>

#include "game/play/states/BoardAhead.h"
#include "game/play/tutorial/TutorialBoardPreparation.h"
#include "game/screens/GameStateLauncher.h"

namespace NoNo {

// Makes the states that live above the screens; the game control registers it for the screens.
class TProgramStateLauncher : public IGameStateLauncher
{
public:
    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<TLevel> level) override;
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string& path, bool arcade) override;
    std::shared_ptr<TAbstractState> CreateTutorial() override;
    std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) override;
    // The first part's board, for a player who has not played it yet.
    bool PrepareRealTutorial(GFX::TCompositeBlitter& parent) override;
    bool PrepareBoardAhead(TUpcomingBoard board, GFX::TCompositeBlitter& parent, bool screenShowsBoard) override;
    bool PreparePlayTestAhead(const TBoard& board, GFX::TCompositeBlitter& parent) override;
    std::shared_ptr<TAbstractState> CreateByKey(const std::string& key) override;
    std::string TakeDamagedLevel() override;

private:
    // A piece of one board's preparation (TBoardAhead); true while more is left.
    bool PrepareBoardAhead(const TBoardPlacement& placement, GFX::TCompositeBlitter& parent, bool screenShowsBoard);
    // The state the maker gives, or null when it met a damaged level (remembered for TakeDamagedLevel).
    template <class Maker> std::shared_ptr<TAbstractState> CatchingDamagedLevel(const Maker& make);

    std::string m_damagedLevel;
    std::unique_ptr<TTutorialBoardPreparation> m_tutorialPreparation;
    // The boards being made ready ahead, latest last (a few), each for the board scale it started from.
    std::vector<std::pair<float, std::unique_ptr<TBoardAhead>>> m_boardsAhead;
};

} // namespace NoNo
