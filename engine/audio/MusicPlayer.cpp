/*
 * Keeps one module in the mixer and moves it between three states: LoadMusic leaves it at 2,
 * PlayMusic sets 0, and state 1 makes PlayMusic load the remembered name again. The row length
 * computed at load is what GetMusicSyncTime and GetMusicPeriod build on, and both use it only in
 * state 0. NoteSlide records whether the music is fading out, which decides at the next LoadMusic
 * how the old module is released.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundLog.h"
#include "engine/foundation/StringUtils.h"
#include "platform/audio/AudioMixer.h"

using platform::audio::AudioMixer;
using platform::audio::Handle;

TMusicPlayer::TMusicPlayer(const std::string& soundFolder, AudioMixer& mixer, TSoundDevice& device, TSoundLog& log,
                           KeepFading keepFading)
    : m_soundFolder(soundFolder), m_mixer(mixer), m_device(device), m_log(log), m_keepFading(std::move(keepFading))
{
}

TMusicPlayer::~TMusicPlayer()
{
    if (m_device.IsInitialised() && m_musicChannel != 0) {
        m_mixer.FreeMusic(ToHandle(m_musicChannel));
        m_musicChannel = 0;
        m_musicState = 1;
    }
}

bool TMusicPlayer::LoadMusic(const std::string& name, int syncRows, bool loop)
{
    // Kept before anything can fail, so that PlayMusic in state 1 can try the same module again.
    m_musicName = name;
    m_device.OpenDevice();
    if (!m_device.IsInitialised())
        return false;
    if (m_musicChannel != 0) {
        ReleaseMusic(ToHandle(m_musicChannel));
        m_musicChannel = 0;
        m_musicState = 1;
    }
    // Cleared only now, because ReleaseMusic above still reads it for the old module.
    m_musicFadingOut = false;
    platform::audio::MusicFlags flags;
    flags.loop = loop;
    const Handle module = m_mixer.LoadMusic(m_soundFolder + name, flags);
    if (module == platform::audio::kNoHandle) {
        m_log.StoreError();
        TSoundLog::Log("Sound system: Loading " + name + " failed. Error Code: " + IntToString(m_log.GetLastError()));
        return false;
    }
    m_musicChannel = module;
    m_mixer.SetChannelAttributes(module, platform::audio::kDefaultFrequency, 100, platform::audio::kKeepPan);
    m_syncRows = std::max(syncRows, 1);
    const int tempo = m_mixer.GetMusicTempo(module).value_or(125);
    // With 4 sync rows and a tempo of 125 a row lasts 60000 / 500 = 120 ms. Both factors are at
    // least 1, so the division is never by zero.
    m_msPerSyncRow = 60000.0f / float(m_syncRows * std::max(tempo, 1));
    m_mixer.SetMusicPositionScaler(module, 100);
    TSoundLog::Log("Sound system: Loaded " + name + " successfully");
    m_musicState = 2;
    return true;
}

void TMusicPlayer::ReleaseMusic(Handle module)
{
    // A tune that fades out as the next one comes in is heard to its end instead of breaking off.
    if (m_musicFadingOut && m_mixer.IsChannelSliding(module) &&
        m_mixer.IsChannelActive(module) == platform::audio::ChannelState::Playing) {
        m_keepFading(module);
        return;
    }
    m_mixer.FreeMusic(module);
}

bool TMusicPlayer::PlayMusic()
{
    if (!m_device.IsInitialised())
        m_device.Initialise();
    if (!m_device.IsInitialised())
        return false;
    // A reload from state 1 loops whatever flag the earlier LoadMusic was given, and keeps its
    // sync rows.
    if (m_musicState == 1 && !LoadMusic(m_musicName, m_syncRows, true))
        return false;
    if (!m_mixer.PlayChannel(ToHandle(m_musicChannel), true)) {
        m_log.StoreError();
        TSoundLog::Log("Sound system: Playing the music failed. Error Code: " + IntToString(m_log.GetLastError()));
        return false;
    }
    m_musicState = 0;
    return true;
}

bool TMusicPlayer::IsMusicActive() const
{
    return m_device.IsInitialised() && m_musicChannel != 0 &&
           m_mixer.IsChannelActive(ToHandle(m_musicChannel)) == platform::audio::ChannelState::Playing;
}

void TMusicPlayer::RefreshMusic()
{
    if (!m_device.IsInitialised() || m_musicName.empty())
        return;
    if (m_musicState == 1) {
        PlayMusic();
        return;
    }
    // A stopped module is only marked here; it is not started again, as state 1 alone leads back
    // to PlayMusic.
    if (m_musicState == 0 && m_musicChannel != 0 &&
        m_mixer.IsChannelActive(ToHandle(m_musicChannel)) == platform::audio::ChannelState::Stopped)
        m_musicState = 2;
}

GFX::TMyTime TMusicPlayer::GetMusicSyncTime()
{
    if (!m_device.IsInitialised() || m_musicState != 0)
        return GFX::TMyTime::Now();
    const auto position = m_mixer.GetMusicPosition(ToHandle(m_musicChannel));
    const int scaledRow = position ? position->scaledRow : 0;
    const int period = m_syncRows * 100;
    // Positions count in hundredths of a row. With 4 sync rows the period is 400, so scaled row
    // 130 leaves 270 units, about 324 ms at 120 ms a row. Exactly on a beat the result is a whole
    // pattern, not 0.
    const int units = period - (scaledRow % period);
    const auto ms = static_cast<int32_t>(float(units) * m_msPerSyncRow * 0.01f);
    return GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), ms);
}

int32_t TMusicPlayer::GetMusicPeriod() const
{
    if (!m_device.IsInitialised() || m_musicState != 0)
        return 0;
    return static_cast<int32_t>(float(m_syncRows) * m_msPerSyncRow);
}

void TMusicPlayer::NoteSlide(SoundChannel channel, int volume, int32_t timeMs)
{
    // A negative volume leaves the flag as it was. A drop to 0 in no time is not a fade and clears
    // it.
    if (channel == m_musicChannel && volume >= 0)
        m_musicFadingOut = volume == 0 && timeMs > 0;
}
