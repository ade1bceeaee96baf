// Feeds arbitrary bytes to the tracker-module player: a module it accepts must play, restart and
// tell its place without a crash; everything else is refused with a reason.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/ModulePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::unique_ptr<platform::audio::ModulePlayer> player =
        platform::audio::ModulePlayer::Load(data, size, error);
    if (!player) {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::array<float, 2 * 512> frames{};
    player->SetLooping(true);
    // A few blocks, a restart and a few more: enough to reach the first rows' effects.
    for (int pass = 0; pass < 2; ++pass) {
        for (int block = 0; block < 8; ++block) {
            if (player->Render(frames.data(), frames.size() / 2) > frames.size() / 2)
                std::abort();
            (void)player->Tempo();
            (void)player->Position(100);
        }
        player->Restart();
    }
    return 0;
}
