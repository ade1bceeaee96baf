#pragma once

#include <memory>
#include <string>

namespace NoNo {

class TBoard;
class IEditorPathChooser;

// The editor's level files: chosen through the path chooser, loaded and saved, and a message box
// when that fails (the board being edited then stays as it is).
class TEditorLevelFiles
{
public:
    // The chooser answers the file questions; it outlives the files.
    explicit TEditorLevelFiles(IEditorPathChooser& pathChooser) : m_pathChooser(pathChooser) {}

    // The board in the level file chosen; null when the choice was cancelled or the file did not load.
    std::shared_ptr<TBoard> LoadChosen();
    // The board in the level file; null (with a message) when it did not load.
    static std::shared_ptr<TBoard> Load(const std::string& path);
    // Writes the board to the level file chosen, if one was.
    void SaveChosen(const TBoard& board);
    // Asks for the picture to convert; the choice is remembered in "leveleditor_imagesdir".
    void ChoosePicture();

private:
    IEditorPathChooser& m_pathChooser;
};

} // namespace NoNo
