#pragma once

// What the frame benchmarks share: the pixel routines the start-up calibration ends with on a
// present processor, the full-screen copy they are all measured against, how they are timed, and
// the run that keeps each benchmark's best time.

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"

#include <benchmark/benchmark.h>

#include "bench/BestRunReporter.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;

// The fastest set this processor runs, for every kind; returns its name.
inline const char* InstallFastestPixelRoutines()
{
    static GFX::TPixelLookupTables tables;
    int32_t chosen = 0;
    for (const int32_t id : {11, 10}) {
        if (GFX::IsVectorCFuncsSetRunnable(id)) {
            chosen = id;
            break;
        }
    }
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(chosen, tables.clamp.data(), tables.attenuation.data()));
    return GFX::GetVectorCFuncsSetName(chosen);
}

// The reference: one full-screen copy with the copy routine, the bandwidth limit.
inline void FullScreenCopy(benchmark::State& state)
{
    std::vector<uint32_t> source(std::size_t(kFrameWidth) * kFrameHeight, 0x00204080u);
    std::vector<uint32_t> target(source.size());
    GFX::AbstractVectorCFuncsImpl& copy = GFX::GetRasterOp(GFX::TRasterOpKind::Copy);
    for (auto _ : state) {
        copy.SetPixelCount(kFrameWidth * kFrameHeight);
        copy.Copy(reinterpret_cast<const uint8_t*>(source.data()), reinterpret_cast<uint8_t*>(target.data()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.size()) * 4);
}

// How every frame benchmark is timed: in milliseconds, at least half a second a run, three runs
// (the best one counts).
inline void FrameTiming(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
}

// Installs the fastest routines, runs the benchmarks the arguments select and returns the best
// seconds per iteration of each; nothing when the arguments were not understood.
inline std::optional<std::map<std::string, double>> RunKeepingTheBest(int& argc, char** argv, const char*& set)
{
    set = InstallFastestPixelRoutines();
    std::printf("Pixel routines: %s\n", set);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return std::nullopt;
    BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.BestSeconds();
}

// A frame benchmark's main: the benchmarks the arguments select, then the table printed from their
// best seconds and the pixel routines' name; 1 when the arguments were not understood.
inline int RunFrameBenchmarks(
    int argc, char** argv,
    const std::function<void(const std::map<std::string, double>& bestSeconds, const char* set)>& printTable)
{
    const char* set = nullptr;
    const auto best = RunKeepingTheBest(argc, argv, set);
    if (!best)
        return 1;
    printTable(*best, set);
    return 0;
}

// One line per named benchmark the best run holds: its milliseconds, what it costs in full-screen copies
// ("FullScreenCopy" is the yardstick) and the note kept for it, if any.
inline void PrintAgainstFullScreenCopy(const std::map<std::string, double>& bestSeconds,
                                       std::initializer_list<const char*> names, int nameWidth,
                                       const std::map<std::string, std::string>& notes = {})
{
    const auto copy = bestSeconds.find("FullScreenCopy");
    for (const char* name : names) {
        const auto found = bestSeconds.find(name);
        if (found == bestSeconds.end())
            continue;
        std::printf("  %-*s %9.3f ms", nameWidth, name, found->second * 1000.0);
        if (copy != bestSeconds.end() && copy->second > 0.0 && found != copy)
            std::printf("  = %.2f x a full-screen copy", found->second / copy->second);
        if (const auto note = notes.find(name); note != notes.end())
            std::printf("  (%s)", note->second.c_str());
        std::printf("\n");
    }
}

} // namespace benchsupport
