/*
 * Opens the mixer, keeps its music and effects volumes in step with the settings, and mutes both
 * while the window is inactive. The ways to open the device all end in Initialise, which applies
 * the volumes through SetWindowActive and then runs the opened callback. The volume setters store
 * a value only once the device is open, so one given while it cannot start is not kept.
 */
#include "engine/audio/SoundDevice.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/audio/SoundLog.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StringUtils.h"
#include "platform/audio/AudioMixer.h"

using platform::audio::AudioMixer;
using platform::audio::VolumeGroup;

namespace {
constexpr int kInitAttempts = 10;

int ParseVolume(const std::string& text)
{
    // Text that does not begin with a number gives 0, which means silence.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace

TSoundDevice::TSoundDevice(TMyAbstractSettings& settings, AudioMixer& mixer, TSoundLog& log, DeviceOpening opening,
                           std::function<void()> opened)
    : m_settings(settings), m_mixer(mixer), m_log(log), m_opened(std::move(opened)),
      m_openingDeferred(opening == DeviceOpening::Deferred)
{
    m_settings.Register("musicvol", IntToString(100));
    m_settings.Register("sfxvol", IntToString(100));

    if (AudioMixer::GetVersion() != 0x10002)
        ShowMessageBox("The sound system has an unexpected version", "Sound system", GFX::MessageBoxButtons::Ok);
}

TSoundDevice::~TSoundDevice()
{
    m_mixer.SetMasterVolume(m_savedOutputVolume);
}

void TSoundDevice::OpenUnlessDeferred()
{
    if (!m_openingDeferred) {
        Initialise();
        // If the opening failed, each setter given 1 or more tries it again, so a dead device can
        // see up to 30 attempts here.
        SetMusicVolume(GetMusicVolume());
        SetSfxVolume(GetSfxVolume());
    }
}

void TSoundDevice::OpenDevice()
{
    if (m_openingDeferred)
        Initialise();
}

bool TSoundDevice::Initialise()
{
    // Cleared even if the attempts below fail: OpenDevice then does nothing more, and only a
    // direct call or a setter given 1 or more tries again.
    m_openingDeferred = false;
    bool started = false;
    for (int attempt = 0; attempt < kInitAttempts && !started; ++attempt)
        started = m_mixer.Init() || m_mixer.IsInitialised();
    m_log.StoreError();
    if (!started) {
        TSoundLog::Log("Sound system: init failed. Error code: " + IntToString(m_log.GetLastError()));
        return false;
    }
    TSoundLog::Log("Sound system: init complete: " + IntToString(m_log.GetLastError()));
    // Our own master volume stands in for the device volume: the system mixer is never touched.
    m_savedOutputVolume = m_mixer.GetMasterVolume();
    m_mixer.SetMasterVolume(100);
    m_initialised = true;
    m_mixer.Start();
    // A device opened later than the player was made (deferred, or failed at first) plays at the
    // volumes the settings hold, and stays silent while the window is inactive.
    SetWindowActive(m_windowActive);
    m_opened();
    return true;
}

int TSoundDevice::GetSfxVolume()
{
    return ParseVolume(m_settings.Get("sfxvol"));
}

int TSoundDevice::GetMusicVolume()
{
    return ParseVolume(m_settings.Get("musicvol"));
}

void TSoundDevice::SetSfxVolume(int volume)
{
    OpenDevice();
    // A volume of 0 is no reason to retry a device that failed earlier, though OpenDevice above
    // still opens a deferred one.
    if (volume >= 1 && !m_initialised)
        Initialise();
    if (!m_initialised)
        return;
    m_mixer.SetGlobalVolume(VolumeGroup::Samples, volume);
    m_settings.Set("sfxvol", IntToString(volume));
}

void TSoundDevice::SetMusicVolume(int volume)
{
    OpenDevice();
    if (volume >= 1 && !m_initialised)
        Initialise();
    if (!m_initialised)
        return;
    m_mixer.SetGlobalVolume(VolumeGroup::Music, volume);
    m_settings.Set("musicvol", IntToString(volume));
}

void TSoundDevice::SetWindowActive(bool active)
{
    // Remembered even while the device is closed, so that Initialise can apply it later.
    m_windowActive = active;
    if (active) {
        m_mixer.SetGlobalVolume(VolumeGroup::Music, GetMusicVolume());
        m_mixer.SetGlobalVolume(VolumeGroup::Samples, GetSfxVolume());
        m_mixer.SetMasterVolume(100);
    } else {
        // The zeros go straight to the mixer, since the setters would write them over the volumes
        // in the settings.
        m_mixer.SetGlobalVolume(VolumeGroup::Music, 0);
        m_mixer.SetGlobalVolume(VolumeGroup::Samples, 0);
        m_mixer.SetMasterVolume(m_savedOutputVolume);
    }
}
