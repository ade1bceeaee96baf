/*
 * Loads a module from memory and renders it in blocks of 4096 frames, splitting the interleaved
 * samples into the two channels of a Sound.
 */
#include "tools/soundgen/TuneRender.h"

#include <stdexcept>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ModulePlayer.h"

namespace soundgen {

Sound RenderTune(const std::vector<std::uint8_t>& bytes, const std::string& name, double longestSeconds)
{
    std::string error;
    auto module = platform::audio::ModulePlayer::Load(bytes.data(), bytes.size(), error);
    if (!module)
        throw std::runtime_error(name + ": " + error);
    module->SetLooping(false);
    Sound tune;
    tune.rate = platform::audio::kOutputRate;
    std::vector<float> piece(2 * 4096);
    const std::size_t limit = std::size_t(longestSeconds * tune.rate);
    // The limit is tested only between blocks, so a long tune may pass it by up to 4095 frames; a
    // short block ends the tune.
    while (tune.left.size() < limit) {
        const std::size_t got = module->Render(piece.data(), 4096);
        for (std::size_t i = 0; i < got; ++i) {
            tune.left.push_back(piece[2 * i]);
            tune.right.push_back(piece[2 * i + 1]);
        }
        if (got < 4096)
            break;
    }
    return tune;
}

} // namespace soundgen
