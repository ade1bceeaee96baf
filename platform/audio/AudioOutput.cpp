#include "platform/audio/AudioOutput.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>
#include <string_view>

namespace platform::audio {
namespace {
// SDL 1.2 has a single audio device per process.
std::atomic<bool> s_deviceTaken{false};

// 46 ms at 44.1 kHz: the device wakes the mixer about 21 times a second (the music's libopenmpt
// rendering and every wake-up cost processor time in a game that otherwise rests); a sound starts at
// most that much later, which the player does not hear.
constexpr int kDeviceBufferFrames = 2048;
constexpr auto kClockPeriod = std::chrono::milliseconds(10);
// After a long stall (a suspended machine, a debugger) the clock catches up by at most this much.
constexpr double kMaxCatchUpSeconds = 0.25;
constexpr std::size_t kClockPiece = 2048;
} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(OutputMode mode, Render render)
{
    std::unique_ptr<AudioOutput> output(new AudioOutput(std::move(render)));
    if (mode == OutputMode::Automatic && output->OpenDevice())
        return output;
    output->StartClock();
    return output;
}

AudioOutput::AudioOutput(Render render) : m_render(std::move(render)) {}

AudioOutput::~AudioOutput()
{
    if (m_kind == OutputKind::Device) {
        // Waits for SDL's audio thread, so no callback runs after this.
        SDL_CloseAudio();
        if (m_quitSdlAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_deviceTaken = false;
    }
    if (m_clock.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_clockMutex);
            m_stopClock = true;
        }
        m_clockWake.notify_all();
        m_clock.join();
    }
}

bool AudioOutput::OpenDevice()
{
    if (s_deviceTaken.exchange(true))
        return false;
    const bool wasInitialised = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!wasInitialised && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s_deviceTaken = false;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &AudioOutput::DeviceCallback;
    wanted.userdata = this;
    // Without an "obtained" audio format SDL converts to whatever the hardware takes.
    if (SDL_OpenAudio(&wanted, nullptr) != 0) {
        if (!wasInitialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_deviceTaken = false;
        return false;
    }
    m_quitSdlAudio = !wasInitialised;
    m_kind = OutputKind::Device;
    char driver[32] = {};
    m_deviceHeard = SDL_AudioDriverName(driver, int(sizeof driver)) == nullptr || std::string_view(driver) != "dummy";
    SDL_PauseAudio(m_paused ? 1 : 0);
    return true;
}

void AudioOutput::DeviceCallback(void* self, std::uint8_t* stream, int length)
{
    auto* output = static_cast<AudioOutput*>(self);
    const std::size_t frames = std::size_t(length) / 4;
    if (output->m_deviceHeard) {
        output->m_render(reinterpret_cast<std::int16_t*>(stream), frames);
        return;
    }
    std::fill(stream, stream + length, std::uint8_t(0));
    output->m_render(nullptr, frames);
}

void AudioOutput::StartClock()
{
    m_kind = OutputKind::SilentClock;
    m_clock = std::thread([this] { RunClock(); });
}

void AudioOutput::RunClock()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double owed = 0.0;
    std::unique_lock<std::mutex> lock(m_clockMutex);
    while (!m_stopClock) {
        m_clockWake.wait_for(lock, kClockPeriod, [this] { return m_stopClock; });
        if (m_stopClock)
            break;
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        if (m_paused)
            continue;
        owed += std::min(seconds, kMaxCatchUpSeconds) * kOutputRate;
        auto frames = std::size_t(owed);
        owed -= double(frames);
        lock.unlock();
        while (frames > 0) {
            const std::size_t piece = std::min(frames, kClockPiece);
            m_render(nullptr, piece);
            frames -= piece;
        }
        lock.lock();
    }
}

void AudioOutput::SetPaused(bool paused)
{
    m_paused = paused;
    if (m_kind == OutputKind::Device)
        SDL_PauseAudio(paused ? 1 : 0);
}
} // namespace platform::audio
