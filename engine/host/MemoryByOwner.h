#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TSoundPlayer;

namespace GFX {

class TResManager;

// The game's memory by what holds it, as lines for the main log (tools/measure-idle.sh prints the
// last report): the loaded pictures by resource script, the decoded sound samples, and the C heap
// in use and held free. What the heap holds beyond pictures and sound belongs to the blitter tree,
// the screen buffers, particles, scripts and the libraries.
struct TMemoryByOwner
{
    std::map<std::string, uint64_t> picturesByScript;
    uint64_t decodedSoundBytes = 0;
    uint64_t heapInUseBytes = 0;
    uint64_t heapFreeHeldBytes = 0;
};

// Reads the figures now; either service may be missing.
TMemoryByOwner MeasureMemoryByOwner(const TResManager* resources, const TSoundPlayer* sound);
// One line a figure, each starting "Memory by owner: ", pictures of scripts below a quarter of a
// megabyte summed into one line.
std::vector<std::string> DescribeMemoryByOwner(const TMemoryByOwner& memory);

} // namespace GFX
