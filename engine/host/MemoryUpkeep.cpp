#include "engine/host/MemoryUpkeep.h"

#include <string>

#include "engine/foundation/LogFile.h"
#include "engine/host/MemoryByOwner.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "platform/HeapUsage.h"

namespace GFX {

void TMemoryUpkeep::RunStep(int32_t secondsCounted, const TMemoryHolders& holders)
{
    if (++m_disposableStep > 10) {
        m_disposableStep = 0;
        if (holders.resources)
            holders.resources->GetMemoryBudget().FreeDisposableResources();
    }
    // The decoded picture files a build read sit in the middle of the heap, which the allocator
    // would keep for the next load without being told.
    if (holders.resourceBuilder && holders.resourceBuilder->ReleaseIdleSourceImages() > 0)
        platform::GiveBackFreeHeap();

    constexpr int64_t kMemoryReportSeconds = 5;
    if (m_report && holders.mainLog && secondsCounted % kMemoryReportSeconds == 0)
        for (const std::string& line : DescribeMemoryByOwner(MeasureMemoryByOwner(holders.resources, holders.sound)))
            holders.mainLog->WriteLine(line);
}

} // namespace GFX
