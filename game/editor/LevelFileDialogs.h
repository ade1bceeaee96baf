#pragma once

#include <memory>
#include <string>

class wxFileDialog;

namespace NoNo {

// What the editor asks when it needs a file: the message, the toolkit's filter text, the setting
// that holds the last file chosen (the dialog opens there) and whether it saves.
struct TPathRequest
{
    std::string message;
    std::string filter;
    std::string setting;
    bool save = false;
};

// Chooses a file for the editor: the toolkit's file dialog (ToolkitPathChooser) in the game.
class IEditorPathChooser
{
public:
    virtual ~IEditorPathChooser() = default;

    // The full path chosen, or the empty text when the choice was cancelled. startPath is the
    // setting's value.
    virtual std::string ChoosePath(const TPathRequest& request, const std::string& startPath) = 0;
};

// The toolkit's file dialog; a cancel wherever no dialog can be shown (CanShowToolkitDialogs).
IEditorPathChooser& ToolkitPathChooser();

// Each asks the chooser for a file and, when one was chosen, stores its full path in its setting
// ("leveleditor_levelsdir" or "leveleditor_imagesdir"); the empty text when cancelled, and the
// setting keeps its value.
std::string AskLevelLoadPath(IEditorPathChooser& chooser);
std::string AskLevelSavePath(IEditorPathChooser& chooser);
std::string AskImageLoadPath(IEditorPathChooser& chooser);

// The toolkit's dialog for the request, not yet shown: an open dialog, or a save dialog that asks
// before a file is overwritten; the request's filter; in the folder of the remembered file with
// that file proposed, or in the player's home folder when no file is remembered there (the
// settings start out as the program's folder, where the player's files do not belong).
std::unique_ptr<wxFileDialog> CreateLevelEditorFileDialog(const TPathRequest& request, const std::string& remembered);

// Whether a toolkit dialog can be shown and answered: not in a headless run, and only with the
// toolkit's application running.
bool CanShowToolkitDialogs();

} // namespace NoNo
