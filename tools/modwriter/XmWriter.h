#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/modwriter/Arranger.h"
#include "tools/modwriter/Instruments.h"

namespace modwriter {

struct ModuleInfo
{
    std::string title;
    int tempo = 125;     // beats per minute
    int ticksPerRow = 6; // the tracker's speed
    int restart = 0;
};

// The bytes of an Extended Module (XM 1.04) file with linear frequencies. Every instrument has one sample.
std::vector<std::uint8_t> WriteXm(const ModuleInfo& info, const Arrangement& arrangement,
                                  const std::vector<std::string>& instrumentNames,
                                  const std::vector<InstrumentSample>& samples, const std::vector<int>& volumes,
                                  const std::vector<int>& pans);

} // namespace modwriter
