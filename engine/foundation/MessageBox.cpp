#include "engine/foundation/MessageBox.h"

#include "engine/foundation/Service.h"
#include "platform/TerminationSignal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_boxLock;
std::function<void(const std::string&)> g_logSink;
std::vector<GFX::ShownMessageBox> g_shownBoxes;

bool IsHeadless()
{
    const char* headless = std::getenv("MARROWDALE_HEADLESS");
    if (headless != nullptr && std::string(headless) == "1")
        return true;
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0';
}
} // namespace

int GFX::DefaultMessageBoxResult(unsigned type)
{
    switch (type & 0xF) {
    case GFX::MessageBoxButtons::YesNo:
        return GFX::MessageBoxResultYes;
    default:
        return GFX::MessageBoxResultOk;
    }
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    std::function<void(const std::string&)> logSink;
    {
        std::lock_guard<std::mutex> guard(g_boxLock);
        g_shownBoxes.push_back({text, caption, type});
        logSink = g_logSink;
    }
    // The log tells what the player was asked, shown or not: a box can hide behind a full-screen window.
    const std::string line = "MessageBox [" + caption + "]: " + text;
    if (logSink)
        logSink(line);
    GFX::IMessageBoxPresenter* presenter = GFX::TService<GFX::IMessageBoxPresenter>::Get();
    // After a termination signal nobody is there to answer: the box would only keep the game from ending.
    if (presenter != nullptr && !IsHeadless() && !platform::IsTerminationRequested()) {
        GFX::ISystemDialogScreen* screen = GFX::TService<GFX::ISystemDialogScreen>::Get();
        if (screen != nullptr)
            screen->BeforeSystemDialog();
        const struct StepBack
        {
            GFX::ISystemDialogScreen* screen;
            ~StepBack()
            {
                if (screen != nullptr)
                    screen->AfterSystemDialog();
            }
        } stepBack{screen};
        return presenter->Present(text, caption, type);
    }

    std::fprintf(stderr, "%s\n", line.c_str());
    return GFX::DefaultMessageBoxResult(type);
}

int ShowMessageBoxPlain(unsigned type, const char* text, const char* caption)
{
    return ShowMessageBox(text != nullptr ? text : "", caption != nullptr ? caption : "", type);
}

void GFX::SetMessageBoxLogSink(std::function<void(const std::string& line)> sink)
{
    std::lock_guard<std::mutex> guard(g_boxLock);
    g_logSink = std::move(sink);
}

const std::vector<GFX::ShownMessageBox>& GFX::GetShownMessageBoxes()
{
    return g_shownBoxes;
}

void GFX::ClearShownMessageBoxes()
{
    std::lock_guard<std::mutex> guard(g_boxLock);
    g_shownBoxes.clear();
}
