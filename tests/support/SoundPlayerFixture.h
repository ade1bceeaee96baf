#pragma once

// A sound player as the game base makes one, mixing offline: the main log, the cipher and the settings
// it reads, the mixer and the player on a sound folder, and the frame clock held where the test puts
// it. Taken down in the order the game base takes them down.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Settings.h"
#include "platform/audio/AudioMixer.h"

namespace testsupport {

class TSoundPlayerFixture : public ::testing::Test
{
protected:
    // A fresh folder in the temporary folder named after the test and this process (two suites may run at once), with
    // "sound/" for the test's samples and "config/" for the settings (XDG_CONFIG_HOME points there); taken away after
    // the test.
    void MakeHome(const std::string& name)
    {
        namespace fs = std::filesystem;
        m_root = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "sound");
        fs::create_directories(m_root / "config");
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    }

    void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(m_root / "sound" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The log goes to the log folder and the samples come from the sound folder (both ending in '/');
    // false when the mixer did not start.
    bool StartPlayer(const std::string& logFolder, const std::string& soundFolder, const std::string& settingsKey,
                     uint32_t now, std::function<uint32_t()> ticks)
    {
        m_log = std::make_unique<TMainLogFile>(logFolder);
        m_cipher = std::make_unique<TMSVCGlobalBlowFish>();
        m_settings = std::make_unique<TMyRegistrySettings>(settingsKey);
        const bool mixing = m_mixer.Init({platform::audio::OutputMode::Offline});
        GFX::SetFrameClockFromTicks(now);
        m_player = std::make_unique<TSoundPlayer>(soundFolder, *m_settings, &m_mixer, std::move(ticks));
        return mixing;
    }

    void TearDown() override
    {
        m_player.reset();
        m_settings.reset();
        m_cipher.reset();
        m_log.reset();
        m_mixer.Free();
        GFX::SetFrameClockFromTicks(0);
        if (!m_root.empty())
            std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;

    std::unique_ptr<TMainLogFile> m_log;
    std::unique_ptr<TMSVCGlobalBlowFish> m_cipher;
    std::unique_ptr<TMyRegistrySettings> m_settings;
    platform::audio::AudioMixer m_mixer;
    std::unique_ptr<TSoundPlayer> m_player;
};

} // namespace testsupport
