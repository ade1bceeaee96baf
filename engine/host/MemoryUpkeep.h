#pragma once

#include <cstdint>

class TMainLogFile;
class TSoundPlayer;

namespace GFX {

class TResManager;
class TResourceBuilder;

// The services whose memory the upkeep gives back or reports; any of them may be missing.
struct TMemoryHolders
{
    TResManager* resources = nullptr;
    TResourceBuilder* resourceBuilder = nullptr;
    TSoundPlayer* sound = nullptr;
    TMainLogFile* mainLog = nullptr;
};

// Once a second: what is no longer drawn or read is given back, and the memory report written.
class TMemoryUpkeep
{
public:
    // report (MARROWDALE_MEMORY_REPORT=1): the memory by owner goes into the main log every few seconds.
    explicit TMemoryUpkeep(bool report) : m_report(report) {}

    // secondsCounted: the host's count of seconds, which times the report.
    void RunStep(int32_t secondsCounted, const TMemoryHolders& holders);

private:
    int32_t m_disposableStep = 0;
    bool m_report;
};

} // namespace GFX
