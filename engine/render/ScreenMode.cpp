/*
 * Turns a size given as text into one of the three fixed screen modes and decides whether it
 * replaces the mode the caller picked. The text kept by SetRequestedScreenSize is read only when
 * ApplyScreenSizeRequest runs, so it has to be stored before that call. Without any request the
 * picked mode stands and no complaint is made.
 */
#include "engine/render/ScreenMode.h"

#include <cstdlib>

namespace GFX {

namespace {

std::string g_commandLineSize;

std::string SizeText(const TScreenMode& mode)
{
    return std::to_string(mode.width) + "x" + std::to_string(mode.height);
}

} // namespace

std::optional<TScreenMode> ParseScreenMode(const std::string& text)
{
    for (const TScreenMode& mode : {kSmallScreenMode, kMediumScreenMode, kLargeScreenMode}) {
        std::string upper = SizeText(mode);
        // Only the separator differs: the small mode is accepted as "640x480" and "640X480", while
        // blanks or leading zeros match neither spelling.
        upper[upper.find('x')] = 'X';
        if (text == SizeText(mode) || text == upper)
            return mode;
    }
    return std::nullopt;
}

void SetRequestedScreenSize(const std::string& text)
{
    g_commandLineSize = text;
}

TScreenMode ApplyScreenSizeRequest(const TScreenMode& chosen, const std::function<bool(int32_t, int32_t)>& canShow,
                                   std::string& complaint)
{
    complaint.clear();
    std::string text = g_commandLineSize;
    std::string source = "--screen-size";
    if (text.empty()) {
        const char* variable = std::getenv(kScreenSizeVariable);
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null; unset and empty therefore mean the same.
        text = variable != nullptr ? variable : "";
        source = kScreenSizeVariable;
    }
    if (text.empty())
        return chosen;
    const std::optional<TScreenMode> requested = ParseScreenMode(text);
    if (!requested) {
        complaint = source + " \"" + text + "\" is not a screen size of the game (640x480, 800x600 or 1024x768); " +
                    "the screen is " + SizeText(chosen) + " as the machine's speed suggests";
        return chosen;
    }
    if (!canShow(requested->width, requested->height)) {
        complaint = source + " \"" + text + "\" fits neither in a window on this desktop nor in a full-screen mode " +
                    "of the graphics card; the screen is " + SizeText(chosen) + " as the machine's speed suggests";
        return chosen;
    }
    return *requested;
}

} // namespace GFX
