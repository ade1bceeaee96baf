#pragma once

// The game control as far as a level or a tutorial reaches it: the player "Ada", and the cursors
// asked for and the lines of the player's log, recorded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/MyTime.h"
#include "game/model/ProgressHost.h"

namespace testsupport {

class TRecordingGameControl : public GFX::IGameControl, public NoNo::IProgressHost
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string& name) override { cursors.push_back(name); }
    std::string GetPlayerName() const override { return "Ada"; }
    std::shared_ptr<GFX::TConnection> ConnectSecondListener(GFX::TTrackableListener*, std::function<void()>) override
    {
        return nullptr;
    }
    bool IsWindowActive() const override { return true; }
    GFX::TMyTime GetLastInputTime() const override { return GFX::TMyTime::Now(); }
    void OpenPlayerLog() override {}
    void WritePlayerLog(const std::string& text) override { logLines.push_back(text); }

    // The log lines that begin with the prefix.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : logLines)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

    std::vector<std::string> cursors;
    std::vector<std::string> logLines;
};

} // namespace testsupport
