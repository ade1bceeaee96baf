#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/SoundTypes.h"
#include "engine/foundation/MyTime.h"
#include "platform/audio/AudioTypes.h"

class TSoundDevice;
class TSoundLog;

namespace platform::audio {
class AudioMixer;
}

// The music: one module of the sound folder at a time, loaded, started and kept playing, and the
// beat it gives the game's timing (a sync pattern of rows).
class TMusicPlayer
{
public:
    // Takes a module that was sliding to silence when the next one was loaded; it frees the module
    // once the fade has ended.
    using KeepFading = std::function<void(platform::audio::Handle)>;

    // soundFolder ends in "/". The device is opened when the music first wants it.
    TMusicPlayer(const std::string& soundFolder, platform::audio::AudioMixer& mixer, TSoundDevice& device,
                 TSoundLog& log, KeepFading keepFading);
    ~TMusicPlayer();
    TMusicPlayer(const TMusicPlayer&) = delete;
    TMusicPlayer& operator=(const TMusicPlayer&) = delete;

    // A module that was sliding to silence when the next one is loaded plays its fade to the end and is
    // freed then; any other is freed at once.
    bool LoadMusic(const std::string& name, int syncRows, bool loop);
    bool PlayMusic();
    // A module marked for reloading starts again; one whose channel has stopped is marked stopped.
    void RefreshMusic();
    // The next beat on the frame clock: its now and the time the music still plays until the beat; its
    // now alone while no module plays.
    GFX::TMyTime GetMusicSyncTime();
    // One sync pattern of the playing module in whole milliseconds; 0 while no module plays.
    int32_t GetMusicPeriod() const;
    SoundChannel GetMusicChannel() const { return m_musicChannel; }
    // The module last loaded (or asked for), empty before the first.
    const std::string& GetMusicName() const { return m_musicName; }
    // 0 playing, 1 no module loaded, 2 loaded and not started.
    int GetMusicState() const { return m_musicState; }
    void SetMusicState(int state) { m_musicState = state; }
    // Whether the module's channel is playing now.
    bool IsMusicActive() const;
    // A channel's volume slide has started; the music's own, going to silence, is a fade out.
    void NoteSlide(SoundChannel channel, int volume, int32_t timeMs);

private:
    // The module gives way to the next: freed, or kept until its fade to silence has ended.
    void ReleaseMusic(platform::audio::Handle module);

    std::string m_soundFolder;
    platform::audio::AudioMixer& m_mixer;
    TSoundDevice& m_device;
    TSoundLog& m_log;
    KeepFading m_keepFading;
    SoundChannel m_musicChannel = 0;
    std::string m_musicName;
    int m_syncRows = 1;
    float m_msPerSyncRow = 0.0f;
    // 1 no module loaded, 2 loaded and not started, 0 playing.
    int m_musicState = 1;
    // The music's last volume slide goes to silence.
    bool m_musicFadingOut = false;
};
