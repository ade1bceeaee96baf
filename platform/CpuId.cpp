#include "platform/CpuId.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/SystemInfo.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define MARROWDALE_HAS_CPUID_HEADER 1
#endif

namespace platform {

namespace {
#if defined(MARROWDALE_HAS_CPUID_HEADER)
constexpr uint32_t kOsxsaveBit = 1u << 27;
// XCR0 bits 1 (SSE state) and 2 (AVX state).
constexpr uint64_t kAvxStateMask = 0x6;

uint64_t ReadXcr0()
{
    uint32_t low = 0;
    uint32_t high = 0;
    // Only valid when the processor reports OSXSAVE; the caller checks that first.
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t(high) << 32) | low;
}
#endif

std::optional<int64_t> ReadScalingMaxKilohertz()
{
    std::ifstream file("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    int64_t kilohertz = 0;
    if (!(file >> kilohertz) || kilohertz <= 0)
        return std::nullopt;
    return kilohertz;
}
} // namespace

CpuIdInfo ReadCpuId()
{
    CpuIdInfo info;
#if defined(MARROWDALE_HAS_CPUID_HEADER)
    // On 32-bit processors this also tests whether the ID flag of EFLAGS can be toggled.
    const unsigned int maxStandard = __get_cpuid_max(0, nullptr);
    if (maxStandard == 0)
        return info;
    info.hasCpuid = true;
    info.maxStandardLeaf = maxStandard;

    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    info.vendor.assign(vendor, sizeof vendor);

    if (maxStandard >= 1) {
        __cpuid(1, eax, ebx, ecx, edx);
        info.leaf1Eax = eax;
        info.leaf1Ecx = ecx;
        info.leaf1Edx = edx;
        if ((ecx & kOsxsaveBit) != 0)
            info.osSavesAvxState = (ReadXcr0() & kAvxStateMask) == kAvxStateMask;
    }
    if (maxStandard >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        info.leaf7Ebx = ebx;
    }
    const unsigned int maxExtended = __get_cpuid_max(0x80000000u, nullptr);
    // Processors without extended leaves echo some standard leaf instead of a value from this range.
    if (maxExtended >= 0x80000000u) {
        info.maxExtendedLeaf = maxExtended;
        if (maxExtended >= 0x80000001u) {
            __cpuid(0x80000001u, eax, ebx, ecx, edx);
            info.extendedLeaf1Edx = edx;
        }
    }
#endif
    return info;
}

int64_t ChooseProcessorMegahertz(int64_t cpuinfoMegahertz, std::optional<int64_t> scalingMaxKilohertz)
{
    const int64_t fromCpuinfo = std::max<int64_t>(cpuinfoMegahertz, 0);
    const int64_t fromScaling = scalingMaxKilohertz && *scalingMaxKilohertz > 0 ? *scalingMaxKilohertz / 1000 : 0;
    return std::max(fromCpuinfo, fromScaling);
}

int64_t ReadProcessorMegahertz()
{
    return ChooseProcessorMegahertz(ReadCpuDescription().megahertz, ReadScalingMaxKilohertz());
}

} // namespace platform
