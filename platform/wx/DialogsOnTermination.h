#pragma once

#include <memory>
#include <vector>
#include <wx/modalhook.h>

class wxEventLoopSource;
class wxEventLoopSourceHandler;

namespace platform {

// A modal dialog of the toolkit (a file dialog, a settings dialog, a message box) runs a loop of its own, in
// which the game's loop cannot see a termination signal. While this object lives, such a signal ends every
// modal dialog as if it were cancelled, and a dialog asked for after the signal is not shown (it answers
// "cancel" at once): the code that opened it goes on, and the game ends in order.
// Needs the toolkit's application to be initialised. Main thread only.
class DialogsEndOnTermination : private wxModalDialogHook
{
public:
    DialogsEndOnTermination();
    ~DialogsEndOnTermination() override;
    DialogsEndOnTermination(const DialogsEndOnTermination&) = delete;
    DialogsEndOnTermination& operator=(const DialogsEndOnTermination&) = delete;

    // Ends every modal dialog shown now, the innermost first, as if cancelled.
    void EndModalDialogs();

private:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    std::unique_ptr<wxEventLoopSourceHandler> m_handler;
    wxEventLoopSource* m_source = nullptr;
    // Every dialog shown modally now, in the order they came.
    std::vector<wxDialog*> m_shown;
};

} // namespace platform
