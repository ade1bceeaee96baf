// What a level's music and jungle ambience cost the mixer, as processor time for 20 s of playback in
// the device's 2048-frame buffers, timed in one run:
//   mixed   - every frame made, as for a device someone hears;
//   skipped - only the playback time passed, as for SDL's dummy driver or the silent clock.
// A timed tool rather than Google Benchmark: each figure is one stretch of playback, best of three.
// Usage: MixerBench
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

using platform::audio::AudioMixer;
using platform::audio::Handle;
using platform::audio::kNoHandle;

constexpr std::size_t kBufferFrames = 2048;
constexpr int kSeconds = 20;

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Milliseconds of processor time for kSeconds of the module (and the ambience loop, when given).
double Playback(const std::string& module, const std::string& ambience, bool heard)
{
    AudioMixer mixer;
    mixer.Init({platform::audio::OutputMode::Offline});
    const Handle music = mixer.LoadMusic(module, {true, true});
    if (music == kNoHandle) {
        std::fprintf(stderr, "MixerBench: %s\n", AudioMixer::GetLastErrorMessage().c_str());
        return -1.0;
    }
    mixer.PlayChannel(music, true);
    if (!ambience.empty()) {
        const Handle sample = mixer.LoadSample(ambience, 1, platform::audio::SampleOverride::None);
        const Handle channel = mixer.GetSampleChannel(sample);
        mixer.SetChannelLooping(channel, true);
        mixer.PlayChannel(channel, true);
    }
    std::vector<std::int16_t> buffer(kBufferFrames * 2);
    const double start = ProcessorSeconds();
    for (std::size_t done = 0; done < std::size_t(kSeconds) * platform::audio::kOutputRate; done += kBufferFrames) {
        if (heard)
            mixer.MixInto(buffer.data(), kBufferFrames);
        else
            mixer.SkipFrames(kBufferFrames);
    }
    return (ProcessorSeconds() - start) * 1000.0;
}

} // namespace

int main()
{
    const std::string sounds = MARROWDALE_SOUND_DIR;
    std::printf("Mixer, %d s of playback in %zu-frame buffers, processor time, best of three:\n", kSeconds,
                kBufferFrames);
    for (const char* module : {"Land Of Fantasy.mo3", "welcome.mo3"}) {
        double mixed = 1e9;
        double skipped = 1e9;
        for (int run = 0; run < 3; ++run) {
            mixed = std::min(mixed, Playback(sounds + module, sounds + "jungle5.ogg", true));
            skipped = std::min(skipped, Playback(sounds + module, sounds + "jungle5.ogg", false));
        }
        std::printf("  %-20s mixed %7.1f ms (%.2f %% of a core), skipped %6.1f ms (%.2f %% of a core)\n", module, mixed,
                    mixed / (10.0 * kSeconds), skipped, skipped / (10.0 * kSeconds));
    }
    return 0;
}
