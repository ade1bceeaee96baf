#pragma once

#include <vector>

#include "tools/modwriter/Tune.h"

// Turns a tune's sections into pattern grids: a cell per row and channel, as the tracker stores them.
namespace modwriter {

struct Cell
{
    static constexpr int kKeyOff = -2;
    int note = -1;      // MIDI note, -1 nothing, kKeyOff to release
    int instrument = 0; // 1-based, 0 none
    int volume = -1;    // 0 … 64, -1 the instrument's own
    int effect = -1;    // the tracker's effect command (4 vibrato, 0xA volume slide), -1 none
    int param = 0;
};

struct Pattern
{
    int rows = 0;
    // channels × rows
    std::vector<std::vector<Cell>> channels;
};

struct Arrangement
{
    int channels = 0;
    std::vector<Pattern> patterns; // one per section, in the order of the sections
    std::vector<int> order;        // pattern indexes
};

// `sustained(instrument id)` tells the voices that hold their note until released.
Arrangement Arrange(const Tune& tune, const std::vector<bool>& sustainedByInstrument);

} // namespace modwriter
