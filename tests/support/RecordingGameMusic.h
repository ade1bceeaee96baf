#pragma once

// A stand-in for the game's music while it lives: it keeps a module, a state and whether the module
// plays, as the sound player would, and records every call as a line ("load win3.mo3", "play",
// "slide 0 1200", "volume", "state 2"). A test hands it to the screen whose music it records.

#include <string>
#include <vector>

#include "game/play/states/GameMusic.h"

namespace testsupport {

class TRecordingGameMusic final : public NoNo::IGameMusicOutput
{
public:
    std::string GetModule() override { return module; }
    int GetState() override { return state; }
    void SetState(int value) override
    {
        state = value;
        calls.push_back("state " + std::to_string(value));
    }
    bool IsActive() override { return active; }
    bool Load(const std::string& name, int syncRows, bool loop) override
    {
        module = name;
        state = kLoaded;
        active = false;
        calls.push_back("load " + name + " " + std::to_string(syncRows) + (loop ? " loop" : ""));
        return true;
    }
    void Play() override
    {
        state = kPlaying;
        active = true;
        calls.push_back("play");
    }
    void SlideVolume(int volume, int32_t milliseconds) override
    {
        calls.push_back("slide " + std::to_string(volume) + " " + std::to_string(milliseconds));
    }
    void RestoreStoredVolume() override { calls.push_back("volume"); }
    int32_t TakeGameTuneTurn() override { return ++turns; }

    std::string module;
    int state = kNoModule;
    bool active = false;
    int32_t turns = 0;
    std::vector<std::string> calls;
};

} // namespace testsupport
