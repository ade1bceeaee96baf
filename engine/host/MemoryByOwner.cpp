/*
 * Gathers memory figures into a plain struct and turns that struct into log lines. Measuring asks
 * the resource manager, the sound player and the heap; describing reads nothing but the struct, so
 * it gives the same lines for the same figures. A service that is missing leaves its figure at
 * zero or empty, and its share then falls into the line for the rest of the heap.
 */
#include "engine/host/MemoryByOwner.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/resources/ResManager.h"
#include "platform/HeapUsage.h"

namespace GFX {

namespace {

constexpr uint64_t kSmallScriptBytes = 256 * 1024;

std::string Line(uint64_t bytes, const std::string& owner)
{
    // Even the largest 64-bit count prints as 17592186044416.0 MB with two spaces, 21 characters,
    // so the buffer holds any figure.
    char figure[32];
    std::snprintf(figure, sizeof figure, "%7.1f MB  ", double(bytes) / 1048576.0);
    return "Memory by owner: " + std::string(figure) + owner;
}

} // namespace

TMemoryByOwner MeasureMemoryByOwner(const TResManager* resources, const TSoundPlayer* sound)
{
    TMemoryByOwner memory;
    if (resources != nullptr)
        memory.picturesByScript = resources->GetLoadedBytesByScript();
    if (sound != nullptr)
        memory.decodedSoundBytes = sound->GetDecodedSampleBytes();
    const platform::HeapUsage heap = platform::ReadHeapUsage();
    memory.heapInUseBytes = heap.inUseBytes;
    memory.heapFreeHeldBytes = heap.freeHeldBytes;
    return memory;
}

std::vector<std::string> DescribeMemoryByOwner(const TMemoryByOwner& memory)
{
    std::vector<std::pair<uint64_t, std::string>> scripts;
    uint64_t pictures = 0;
    uint64_t smallScripts = 0;
    int32_t smallCount = 0;
    for (const auto& [script, bytes] : memory.picturesByScript) {
        pictures += bytes;
        // A script of exactly 262144 bytes still gets its own line; one byte less and it only adds
        // to the sum and the count.
        if (bytes >= kSmallScriptBytes) {
            scripts.emplace_back(bytes, script);
        } else {
            smallScripts += bytes;
            ++smallCount;
        }
    }
    std::sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<std::string> lines;
    lines.push_back(Line(pictures, "pictures in all (resource manager)"));
    for (const auto& [bytes, script] : scripts)
        lines.push_back(Line(bytes, "  pictures of " + (script.empty() ? std::string("(no script)") : script)));
    if (smallCount > 0)
        lines.push_back(Line(smallScripts, "  pictures of " + std::to_string(smallCount) + " smaller scripts"));
    lines.push_back(Line(memory.decodedSoundBytes, "decoded sound samples"));
    const uint64_t known = pictures + memory.decodedSoundBytes;
    // The figures are unsigned: with 30 MB of heap in use and 40 MB known, a bare subtraction
    // would wrap to a huge number, so the rest is shown as 0.
    const uint64_t rest = memory.heapInUseBytes > known ? memory.heapInUseBytes - known : 0;
    lines.push_back(Line(rest, "heap in use by the rest (blitters, screen buffers, particles, scripts, music, "
                               "libraries)"));
    lines.push_back(Line(memory.heapInUseBytes, "heap in use in all"));
    lines.push_back(Line(memory.heapFreeHeldBytes, "heap freed but held by the allocator"));
    return lines;
}

} // namespace GFX
