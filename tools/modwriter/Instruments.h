#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The module's instruments, made by the same synthesiser as the game's sound effects.
namespace modwriter {

struct InstrumentSample
{
    std::vector<std::int16_t> data;
    int rate = 44100;
    int baseNote = 60; // the MIDI note the sample sounds at its own rate
    std::size_t loopStart = 0;
    std::size_t loopLength = 0; // 0: plays once
    // Held voices have a volume envelope with a sustain point and fade out after the key is released.
    bool sustained = false;
    std::vector<std::pair<int, int>> envelope; // (tick, volume 0 … 64)
    int sustainPoint = 0;
    int fadeout = 0;
    // Automatic vibrato (depth 0 … 15, rate 0 … 63, sweep in ticks); depth 0 for none.
    int vibratoDepth = 0;
    int vibratoRate = 0;
    int vibratoSweep = 0;
};

// The voices the notation may name (data/music/README.md lists them). Throws std::runtime_error for
// another name.
InstrumentSample MakeInstrument(const std::string& voice);
bool IsVoice(const std::string& voice);

} // namespace modwriter
