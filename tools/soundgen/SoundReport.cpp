// soundreport: measures every sample and tune of a built sound folder as the game plays them and prints
// a table: length, integrated loudness (LUFS), peak (dB full scale), the largest step where something
// stops (dB full scale, and where) and the level of the last 50 ms below the peak; for a sample also the
// loudness its row in the loudness table asks for.
//   soundreport <sound folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/model/SoundCatalog.h"
#include "platform/audio/SampleDecoder.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"
#include "tools/soundgen/TuneRender.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

soundgen::Sound Decode(const std::filesystem::path& path)
{
    const auto bytes = ReadFile(path);
    const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
    if (!decoded.Ok())
        throw std::runtime_error(path.string() + ": " + decoded.message);
    soundgen::Sound sound;
    sound.rate = decoded.pcm.frequency;
    const auto channels = std::size_t(decoded.pcm.channels);
    for (std::size_t i = 0; i < decoded.pcm.Frames(); ++i) {
        sound.left.push_back(decoded.pcm.data[i * channels] / 32768.0f);
        if (channels == 2)
            sound.right.push_back(decoded.pcm.data[i * 2 + 1] / 32768.0f);
    }
    return sound;
}

void Row(const std::string& name, const soundgen::Sound& sound, bool looping)
{
    const double peak = soundgen::Peak(sound);
    const soundgen::EndStep step = soundgen::LargestEndStep(sound, looping);
    const soundgen::LoudnessRow* row = soundgen::LoudnessOf(name);
    char target[16] = "-";
    if (row != nullptr)
        std::snprintf(target, sizeof target, "%.1f", row->target);
    std::printf("| %-28s | %7.2f | %6.1f | %6s | %6.1f | %6.1f at %6.3f | %6.1f |\n", name.c_str(),
                double(sound.Frames()) / sound.rate, soundgen::IntegratedLoudness(sound), target,
                peak > 0.0 ? 20.0 * std::log10(peak) : -200.0, step.level, step.seconds,
                looping ? 0.0 : soundgen::TailLevel(sound));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: soundreport <sound folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::printf("| %-28s | %7s | %6s | %6s | %6s | %16s | %6s |\n", "file", "s", "LUFS", "target", "peak",
                    "end step dBFS", "tail");
        std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
        for (const auto& sample : NoNo::SoundCatalog::kSamples)
            Row(std::string(sample.file), Decode(folder / sample.file), sample.looping);
        for (const auto& module : NoNo::SoundCatalog::kModules) {
            const std::string name(module);
            Row(name, soundgen::RenderTune(ReadFile(folder / name), name), false);
        }
    } catch (const std::exception& e) {
        std::cerr << "soundreport: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
