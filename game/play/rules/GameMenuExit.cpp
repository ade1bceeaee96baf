#include "game/play/rules/GameMenuExit.h"

namespace NoNo {

namespace {

struct TChoice
{
    const char* result;
    TGameMenuExit exit;
};

constexpr TChoice kChoices[] = {
    {"mr_abort", {TGameMenuLeave::AfterLevel, true, false}},
    {"mr_quit_mainmenu", {TGameMenuLeave::MainMenu, true, true}},
    {"mr_quit", {TGameMenuLeave::QuitGame, false, true}},
    {"mr_abort_collapse", {TGameMenuLeave::ArcadeHighscores, true, false}},
    {"mr_quit_collapse", {TGameMenuLeave::QuitGame, false, false}},
    {"mr_quit_mainmenu_collapse", {TGameMenuLeave::MainMenu, true, false}},
};

} // namespace

TGameMenuExit GameMenuExitFor(const std::string& result, bool playTest)
{
    // A play-test's way out leads back to the editor that started it, and keeps nothing.
    if (playTest && result == "mr_quit_mainmenu")
        return {TGameMenuLeave::AfterLevel, true, false};
    for (const TChoice& choice : kChoices)
        if (result == choice.result)
            return choice.exit;
    return {};
}

} // namespace NoNo
