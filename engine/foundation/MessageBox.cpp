#include "engine/foundation/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/foundation/LogFile.h"

namespace
{
std::mutex g_boxLock;
MessageBoxPresenter g_presenter;
std::vector<ShownMessageBox> g_shownBoxes;

bool IsHeadless()
{
    const char* headless = std::getenv("MARROWDALE_HEADLESS");
    if (headless != nullptr && std::string(headless) == "1")
        return true;
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0';
}
} // namespace

int DefaultMessageBoxResult(unsigned type)
{
    switch (type & 0xF) {
    case MessageBoxButtons::YesNo:
        return MessageBoxResultYes;
    default:
        return MessageBoxResultOk;
    }
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    MessageBoxPresenter presenter;
    {
        std::lock_guard<std::mutex> guard(g_boxLock);
        g_shownBoxes.push_back({text, caption, type});
        presenter = g_presenter;
    }
    if (presenter && !IsHeadless())
        return presenter(text, caption, type);

    const std::string line = "MessageBox [" + caption + "]: " + text;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
    return DefaultMessageBoxResult(type);
}

int ShowMessageBoxPlain(unsigned type, const char* text, const char* caption)
{
    return ShowMessageBox(text != nullptr ? text : "", caption != nullptr ? caption : "", type);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard<std::mutex> guard(g_boxLock);
    g_presenter = std::move(presenter);
}

const std::vector<ShownMessageBox>& GetShownMessageBoxes()
{
    return g_shownBoxes;
}

void ClearShownMessageBoxes()
{
    std::lock_guard<std::mutex> guard(g_boxLock);
    g_shownBoxes.clear();
}
