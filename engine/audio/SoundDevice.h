#pragma once

#include <atomic>
#include <functional>

class TMyAbstractSettings;
class TSoundLog;

namespace platform::audio {
class AudioMixer;
}

// The mixer's output device and its volumes: opened at once or when first wanted, it plays the
// effects and the music at the settings "sfxvol" and "musicvol", and is silent while the window is
// inactive. Our own master volume stands in for the system's, which is given back when it goes.
class TSoundDevice
{
public:
    // When the device opens and the samples start decoding: at once, or when OpenDevice is called
    // (or the first sound or music wants it), so that a start shows its first screen sooner.
    enum class DeviceOpening
    {
        AtOnce,
        Deferred
    };

    // opened runs each time the device has opened (the samples start decoding then).
    TSoundDevice(TMyAbstractSettings& settings, platform::audio::AudioMixer& mixer, TSoundLog& log,
                 DeviceOpening opening, std::function<void()> opened);
    ~TSoundDevice();
    TSoundDevice(const TSoundDevice&) = delete;
    TSoundDevice& operator=(const TSoundDevice&) = delete;

    // Opens the device and sets the volumes the settings hold, unless its opening is deferred.
    void OpenUnlessDeferred();
    // Opens the device whose opening was deferred; nothing when it was opened (or tried) already.
    void OpenDevice();
    // Opens the device, whether or not it was tried before; false when it does not start.
    bool Initialise();
    bool IsInitialised() const { return m_initialised; }

    int GetSfxVolume();
    int GetMusicVolume();
    void SetSfxVolume(int volume);
    void SetMusicVolume(int volume);
    void SetWindowActive(bool active);

private:
    TMyAbstractSettings& m_settings;
    platform::audio::AudioMixer& m_mixer;
    TSoundLog& m_log;
    std::function<void()> m_opened;
    std::atomic<bool> m_initialised{false};
    // The device waits for OpenDevice, or for the first sound (which may start on the worker).
    std::atomic<bool> m_openingDeferred{false};
    std::atomic<bool> m_windowActive{true};
    int m_savedOutputVolume = 75;
};
