#include "game/app/ProgramStateLauncher.h"

#include "game/editor/S32_LevelEditor.h"
#include "game/editor/T1000_Blittertest.h"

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

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateByKey(const std::string& key)
{
    // The level editor and the developer's test screens.
    if (key == "s32_leveleditor")
        return std::make_shared<S32_LevelEditor>();
    if (key == "T1000_Blittertest")
        return std::make_shared<T1000_Blittertest>();
    return nullptr;
}

} // namespace NoNo
