#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the processor says about itself, for choosing the pixel routines and the amount of effects.
// The readers ask the processor and the system once per call; everything that decides on the
// answers takes them as values, so tests can describe any machine.
namespace platform {

struct CpuIdInfo
{
    // The CPUID instruction exists (always on x86-64; never on other architectures).
    bool hasCpuid = false;
    // EAX of leaf 0, the highest standard leaf.
    uint32_t maxStandardLeaf = 0;
    // The twelve vendor characters of leaf 0 (EBX, EDX, ECX), e.g. "GenuineIntel".
    std::string vendor;
    // Leaf 1: signature and the standard feature bits. Zero when leaf 1 is not reported.
    uint32_t leaf1Eax = 0;
    uint32_t leaf1Ecx = 0;
    uint32_t leaf1Edx = 0;
    // EBX of leaf 7 sub-leaf 0 (AVX2 is bit 5). Zero when leaf 7 is not reported.
    uint32_t leaf7Ebx = 0;
    // EAX of leaf 0x80000000, the highest extended leaf (0 when the processor reports none).
    uint32_t maxExtendedLeaf = 0;
    // EDX of leaf 0x80000001: the extended feature bits. Zero when that leaf is not reported.
    uint32_t extendedLeaf1Edx = 0;
    // The operating system saves the 256-bit registers across task switches (XGETBV, bits 1 and 2).
    bool osSavesAvxState = false;
};

// This processor. Everything zero (and hasCpuid false) where there is no CPUID instruction.
CpuIdInfo ReadCpuId();

// The clock to judge the machine by, in MHz: the larger of the "cpu MHz" of /proc/cpuinfo and the
// maximum of cpu0's frequency scaling (kHz), since under frequency scaling "cpu MHz" is the
// momentary clock, which an idle processor keeps far below what it can do. 0 when neither is known.
int64_t ChooseProcessorMegahertz(int64_t cpuinfoMegahertz, std::optional<int64_t> scalingMaxKilohertz);
int64_t ReadProcessorMegahertz();

} // namespace platform
