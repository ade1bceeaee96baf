#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {
// Where mixed frames go: the SDL audio device, or, without one, a clock thread that asks for frames at the
// device's pace and throws them away, so that playback time passes the same way with or without sound.
class AudioOutput
{
public:
    // Fills `frames` interleaved signed 16-bit stereo frames at kOutputRate. interleaved is null where no one
    // can hear the frames (the silent clock, SDL's dummy driver): only their time passes.
    using Render = std::function<void(std::int16_t* interleaved, std::size_t frames)>;

    // mode Automatic tries the device first and falls back to the clock; Silent goes straight to the clock.
    // render is called from the device's or the clock's own thread until the output is destroyed.
    static std::unique_ptr<AudioOutput> Open(OutputMode mode, Render render);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    OutputKind Kind() const { return m_kind; }
    // While paused, render is not called and playback time stands still.
    void SetPaused(bool paused);

private:
    explicit AudioOutput(Render render);
    bool OpenDevice();
    void StartClock();
    void RunClock();
    static void DeviceCallback(void* self, std::uint8_t* stream, int length);

    Render m_render;
    OutputKind m_kind = OutputKind::None;
    bool m_quitSdlAudio = false;
    // SDL's dummy driver takes the frames at the device's pace and throws them away.
    bool m_deviceHeard = true;
    std::atomic<bool> m_paused{false};
    std::mutex m_clockMutex;
    std::condition_variable m_clockWake;
    bool m_stopClock = false;
    std::thread m_clock;
};
} // namespace platform::audio
