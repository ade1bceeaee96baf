#include "game/editor/EditorPlayTest.h"

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "game/model/Board.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

std::string EditorPlayTestPath()
{
    GFX::TGameBase* host = GetScreenHost();
    std::string folder = host != nullptr ? host->GetTempDataPath() : std::string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "leveleditortemp.lvl";
}

std::shared_ptr<TAbstractState> StartEditorPlayTest(const TBoard& board)
{
    // The current player's suspended game is left alone: a level file never resumes one, and the
    // profile is not the editor's to change.
    const std::string path = EditorPlayTestPath();
    // The play-test's copy lies among the player's own temporary files.
    if (!board.SaveLevelText(path, false, platform::FileReaders::Owner)) {
        ShowMessageBox(GFX::TranslateText("The level could not be saved:") + "\n" + path, "",
                       GFX::MessageBoxButtons::Ok);
        return nullptr;
    }
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    // Set before the level is made: the level's start already must leave the profile alone.
    SetEditorPlayTest(true);
    std::shared_ptr<TAbstractState> game = launcher != nullptr ? launcher->CreateLevelFromFile(path, false) : nullptr;
    if (game == nullptr) {
        SetEditorPlayTest(false);
        const std::string damaged = launcher != nullptr ? launcher->TakeDamagedLevel() : std::string();
        // A plain box of the system, without a caption.
        ShowMessageBox(damaged.empty() ? GFX::TranslateText(
                                             "The level cannot be play-tested now: the game screen is not available.")
                                       : DamagedLevelMessage(damaged),
                       "", GFX::MessageBoxButtons::Ok);
        return nullptr;
    }
    return game;
}

} // namespace NoNo
