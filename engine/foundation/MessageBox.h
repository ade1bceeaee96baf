#pragma once

#include <functional>
#include <string>
#include <vector>

// Message boxes of the game. Every box is written to the main log, then shown by the presenter the
// application installed (the wx dialog); with none, or headless (MARROWDALE_HEADLESS=1 or no display),
// the text goes to stderr and the default button is returned at once, so a test never blocks.

// Shows a box without an owner window and returns the button pressed (a MessageBoxResult).
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);
int ShowMessageBoxPlain(unsigned type, const char* text, const char* caption);

namespace GFX {

namespace MessageBoxButtons {
constexpr unsigned Ok = 0x0;
constexpr unsigned OkCancel = 0x1;
constexpr unsigned YesNo = 0x4;
} // namespace MessageBoxButtons

namespace MessageBoxIcon {
constexpr unsigned Error = 0x10;
constexpr unsigned Question = 0x20;
constexpr unsigned Warning = 0x30;
constexpr unsigned Information = 0x40;
} // namespace MessageBoxIcon

enum MessageBoxResult
{
    MessageBoxResultOk = 1,
    MessageBoxResultCancel = 2,
    MessageBoxResultYes = 6,
    MessageBoxResultNo = 7
};

// How a box reaches the player. The application registers the toolkit's dialog (a TSystemDialogPresenter)
// as a TService<IMessageBoxPresenter>; without one a box is answered as one nobody sees (AnswerUnseenBox).
class IMessageBoxPresenter
{
public:
    virtual ~IMessageBoxPresenter() = default;

    virtual int Present(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// The window the game draws in, while a dialog of the system is up. A full-screen window that holds the
// keyboard and the pointer would cover the dialog and take its clicks, so the game looked frozen; the
// host steps out of full screen before the dialog and back in after it. The SDL host registers it as a
// TService<ISystemDialogScreen>.
class ISystemDialogScreen
{
public:
    virtual ~ISystemDialogScreen() = default;

    virtual void BeforeSystemDialog() = 0;
    virtual void AfterSystemDialog() = 0;
};

// Where the boxes nobody can see are written besides stderr (the main log installs itself while it
// exists); an empty sink writes them to stderr only.
void SetMessageBoxLogSink(std::function<void(const std::string& line)> sink);

// The button a box of this type answers with when nobody can press one.
int DefaultMessageBoxResult(unsigned type);

// A box nobody can see: its text goes to stderr and it answers with its default button.
int AnswerUnseenBox(const std::string& text, const std::string& caption, unsigned type);

// A dialog of the system, which needs a display and a person in front of it. Headless, and after a
// termination signal (nobody is there to answer: the box would only keep the game from ending), a box
// is answered unseen; otherwise the game's window steps aside (ISystemDialogScreen) while ShowDialog runs.
class TSystemDialogPresenter : public IMessageBoxPresenter
{
public:
    int Present(const std::string& text, const std::string& caption, unsigned type) final;

protected:
    virtual int ShowDialog(const std::string& text, const std::string& caption, unsigned type) = 0;
};

} // namespace GFX
