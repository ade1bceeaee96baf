/*
 * Asks the path chooser for a level file and carries a board out of or into that file, where an
 * empty path counts as a cancelled choice and ends the request without a message.
 */
#include "game/editor/EditorLevelFiles.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/model/Board.h"

namespace NoNo {

std::shared_ptr<TBoard> TEditorLevelFiles::LoadChosen()
{
    const std::string path = AskLevelLoadPath(m_pathChooser);
    if (path.empty())
        return nullptr;
    return Load(path);
}

std::shared_ptr<TBoard> TEditorLevelFiles::Load(const std::string& path)
{
    // Each load fills a board of its own, so a file that fails halfway leaves no traces in the one
    // being edited.
    auto board = std::make_shared<TBoard>();
    try {
        // A TGeneralException becomes a message and a null board; other exceptions pass on to the
        // caller.
        board->LoadLevelText(path, false);
    } catch (const TGeneralException& error) {
        ShowMessageBox(GFX::TranslateText("The level could not be loaded:") + "\n" + error.GetMessage(), "",
                       GFX::MessageBoxButtons::Ok);
        return nullptr;
    }
    return board;
}

void TEditorLevelFiles::SaveChosen(const TBoard& board)
{
    const std::string path = AskLevelSavePath(m_pathChooser);
    if (!path.empty() && !board.SaveLevelText(path, false))
        ShowMessageBox(GFX::TranslateText("The level could not be saved:") + "\n" + path, "",
                       GFX::MessageBoxButtons::Ok);
}

void TEditorLevelFiles::ChoosePicture()
{
    AskImageLoadPath(m_pathChooser);
}

} // namespace NoNo
