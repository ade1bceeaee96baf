#include "game/app/ProgramStateLauncher.h"

namespace NoNo {

// Each state joins here as its library is built; until then the screens stay where they are.

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateQuestLevel(std::shared_ptr<TLevel>)
{
    return nullptr;
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateLevelFromFile(const std::string&, bool)
{
    return nullptr;
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateTutorial()
{
    return nullptr;
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateRealTutorial(int)
{
    return nullptr;
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateByKey(const std::string&)
{
    return nullptr;
}

} // namespace NoNo
