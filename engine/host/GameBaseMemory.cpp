#include "engine/host/GameBase.h"
#include "engine/host/MemoryByOwner.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/LogFile.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "platform/HeapUsage.h"

namespace GFX {

void TGameBase::RunMemoryStep()
{
    if (++m_disposableStep > 10) {
        m_disposableStep = 0;
        if (m_resManager)
            m_resManager->FreeDisposableResources();
    }
    // The decoded picture files a build read sit in the middle of the heap, which the allocator
    // would keep for the next load without being told.
    if (m_resourceBuilder && m_resourceBuilder->ReleaseIdleSourceImages() > 0)
        platform::GiveBackFreeHeap();

    constexpr int64_t kMemoryReportSeconds = 5;
    if (m_memoryReport && m_mainLog && m_counters.secondsCounted % kMemoryReportSeconds == 0)
        for (const std::string& line :
             DescribeMemoryByOwner(MeasureMemoryByOwner(m_resManager.get(), m_soundPlayer.get())))
            m_mainLog->WriteLine(line);
}

} // namespace GFX
