// soundsheet: writes the game's sounds as WAV files for a person to listen through in a few minutes:
// "samples.wav" plays every sample in the catalog's order with a short silence between them, and each
// tune gets a file of its own ("welcome.wav" for "welcome.mo3"), played once through. The files are
// decoded and rendered by the game's own audio code, so they sound as the game plays them.
//   soundsheet <sound folder> <output folder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/model/SoundCatalog.h"
#include "platform/audio/SampleDecoder.h"
#include "tools/soundgen/AudioFiles.h"
#include "tools/soundgen/TuneRender.h"

namespace {

constexpr double kGapSeconds = 0.7;
// Looping samples are played this long, so a listener hears them join.
constexpr double kLoopListenSeconds = 6.0;
constexpr double kLongestTuneSeconds = 300.0;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Appends the decoded sample, at the sheet's rate, to both channels.
void AppendSample(soundgen::Sound& sheet, const platform::audio::PcmSample& pcm, bool looping)
{
    const double step = double(pcm.frequency) / sheet.rate;
    const std::size_t frames = pcm.Frames();
    const std::size_t outFrames =
        looping ? std::size_t(kLoopListenSeconds * sheet.rate) : std::size_t(double(frames) / step);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const std::size_t source = std::size_t(double(i) * step) % frames;
        const float left = pcm.data[source * std::size_t(pcm.channels)] / 32768.0f;
        const float right = pcm.channels == 2 ? pcm.data[source * 2 + 1] / 32768.0f : left;
        sheet.left.push_back(left);
        sheet.right.push_back(right);
    }
    sheet.left.resize(sheet.left.size() + std::size_t(kGapSeconds * sheet.rate), 0.0f);
    sheet.right.resize(sheet.left.size(), 0.0f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: soundsheet <sound folder> <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path output = argv[2];
    try {
        std::filesystem::create_directories(output);
        soundgen::Sound sheet;
        sheet.rate = platform::audio::kOutputRate;
        for (const auto& sample : NoNo::SoundCatalog::kSamples) {
            const auto bytes = ReadFile(folder / sample.file);
            const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
            if (!decoded.Ok())
                throw std::runtime_error(std::string(sample.file) + ": " + decoded.message);
            std::cout << sample.file << " at " << double(sheet.Frames()) / sheet.rate << " s\n";
            AppendSample(sheet, decoded.pcm, sample.looping);
        }
        soundgen::WriteWav((output / "samples.wav").string(), sheet);
        for (const auto& module : NoNo::SoundCatalog::kModules) {
            const std::string name(module);
            const auto tune = soundgen::RenderTune(ReadFile(folder / name), name, kLongestTuneSeconds);
            const std::string wav = std::filesystem::path(name).stem().string() + ".wav";
            std::cout << name << ": " << double(tune.Frames()) / tune.rate << " s in " << wav << "\n";
            soundgen::WriteWav((output / wav).string(), tune);
        }
    } catch (const std::exception& e) {
        std::cerr << "soundsheet: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
