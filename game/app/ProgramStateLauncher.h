#pragma once

#include <memory>

#include "game/play/TutorialBoardPreparation.h"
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
    std::shared_ptr<TAbstractState> CreateByKey(const std::string& key) override;
    std::string TakeDamagedLevel() override;

private:
    // The state the maker gives, or null when it met a damaged level (remembered for TakeDamagedLevel).
    template <class Maker> std::shared_ptr<TAbstractState> CatchingDamagedLevel(const Maker& make);

    std::string m_damagedLevel;
    std::unique_ptr<TTutorialBoardPreparation> m_tutorialPreparation;
};

} // namespace NoNo
