#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/SampleListener.h"
#include "engine/audio/SoundPlayer.h"

namespace testsupport {

// Listens to a sound player (SetSampleListener) while it lives, and stops listening when it goes
// unless the player has gone first or listens to someone else by then.
class TSampleListening : public GFX::ISampleListener
{
public:
    // A fixture's member, made before its host: it listens once Listen() is called.
    struct Later
    {
    };
    explicit TSampleListening(Later) {}
    // Listens to the sound player that runs now; a test without one fails.
    TSampleListening() { Listen(); }
    ~TSampleListening() override
    {
        TSoundPlayer* player = TSoundPlayer::GetSingleton();
        if (player != nullptr && player->GetSampleListener() == this)
            player->SetSampleListener(nullptr);
    }
    TSampleListening(const TSampleListening&) = delete;
    TSampleListening& operator=(const TSampleListening&) = delete;

    void Listen()
    {
        TSoundPlayer* player = TSoundPlayer::GetSingleton();
        if (player == nullptr) {
            ADD_FAILURE() << "no sound player to listen to";
            return;
        }
        player->SetSampleListener(this);
    }
};

// Every sample the game asks the sound player for, by name, while it lives.
class TSampleRecorder final : public TSampleListening
{
public:
    using TSampleListening::TSampleListening;
    void SampleScheduled(const std::string& name, int, int, bool) override { names.push_back(name); }
    bool Heard(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

} // namespace testsupport
