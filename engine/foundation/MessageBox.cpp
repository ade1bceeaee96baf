/*
 * Sends each message box to the log sink first and then to the registered presenter, or answers it
 * with its default button when there is none. ShowMessageBox is the way in;
 * TSystemDialogPresenter::Present chooses between ShowDialog and AnswerUnseenBox. The sink is
 * shared state guarded by g_boxLock.
 */
#include "engine/foundation/MessageBox.h"

#include "engine/foundation/Service.h"
#include "platform/TerminationSignal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_boxLock;
std::function<void(const std::string&)> g_logSink;

bool IsHeadless()
{
    const char* headless = std::getenv("MARROWDALE_HEADLESS");
    // Only the exact value "1" forces headless; any other value leaves the decision to DISPLAY.
    if (headless != nullptr && std::string(headless) == "1")
        return true;
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0';
}

std::string BoxLogLine(const std::string& text, const std::string& caption)
{
    return "MessageBox [" + caption + "]: " + text;
}
} // namespace

int GFX::DefaultMessageBoxResult(unsigned type)
{
    // The low four bits hold the buttons, the icon lies above them: YesNo with Question is 0x24,
    // masked to 0x4, and answers Yes. OkCancel answers Ok.
    switch (type & 0xF) {
    case GFX::MessageBoxButtons::YesNo:
        return GFX::MessageBoxResultYes;
    default:
        return GFX::MessageBoxResultOk;
    }
}

int GFX::AnswerUnseenBox(const std::string& text, const std::string& caption, unsigned type)
{
    std::fprintf(stderr, "%s\n", BoxLogLine(text, caption).c_str());
    return DefaultMessageBoxResult(type);
}

int GFX::TSystemDialogPresenter::Present(const std::string& text, const std::string& caption, unsigned type)
{
    if (IsHeadless() || platform::IsTerminationRequested())
        return AnswerUnseenBox(text, caption, type);
    ISystemDialogScreen* screen = TService<ISystemDialogScreen>::Get();
    if (screen != nullptr)
        screen->BeforeSystemDialog();
    // The destructor runs after ShowDialog returns or throws, so AfterSystemDialog follows each
    // BeforeSystemDialog.
    const struct StepBack
    {
        ISystemDialogScreen* screen;
        ~StepBack()
        {
            if (screen != nullptr)
                screen->AfterSystemDialog();
        }
    } stepBack{screen};
    return ShowDialog(text, caption, type);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    // The sink is copied under the lock and called without it, so a sink that opens a box or sets
    // a new sink does not deadlock.
    std::function<void(const std::string&)> logSink;
    {
        std::lock_guard<std::mutex> guard(g_boxLock);
        logSink = g_logSink;
    }
    // The log tells what the player was asked, shown or not: a box can hide behind a full-screen window.
    if (logSink)
        logSink(BoxLogLine(text, caption));
    if (GFX::IMessageBoxPresenter* presenter = GFX::TService<GFX::IMessageBoxPresenter>::Get())
        return presenter->Present(text, caption, type);
    return GFX::AnswerUnseenBox(text, caption, type);
}

int ShowMessageBoxPlain(unsigned type, const char* text, const char* caption)
{
    // A std::string must not be built from a null pointer, so null becomes empty text.
    return ShowMessageBox(text != nullptr ? text : "", caption != nullptr ? caption : "", type);
}

void GFX::SetMessageBoxLogSink(std::function<void(const std::string& line)> sink)
{
    std::lock_guard<std::mutex> guard(g_boxLock);
    g_logSink = std::move(sink);
}
