#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/Singleton.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "platform/CpuId.h"

class TMyAbstractSettings;

namespace GFX {

class AbstractVectorCFuncsImpl;

// How much the machine can draw; screens scale their effects by it and the screen mode follows it.
enum class TPerformanceLevel : int32_t
{
    Undetermined = 0,
    Slow = 1,
    Average = 2,
    Fast = 3,
};

// Owns the pixel routines: the two lookup tables they read, the per-kind objects of the global
// table (RasterOpKind.h), and the choice of routine set per kind. The choice is measured, stored in
// the settings as "VImplId_<kind>" and confirmed ("VImplIdCONFIRMED_<kind>" = "1") once two starts
// in a row measured the same set; a confirmed kind is not measured again.
//
// Main thread only.
class VectorCFuncsFactory : public Singleton<VectorCFuncsFactory>
{
public:
    // The time a set that cannot run here counts as, in counter ticks; it never wins.
    static constexpr uint64_t kUnavailableTime = uint64_t(1) << 32;
    // The calibration scales the benchmarks so that one benchmark of kind 0 takes about this long.
    // Short, because a start waits for it: the sets that matter differ by large factors, and a close
    // result is measured a second time.
    static constexpr int64_t kDefaultCalibrationMicroseconds = 10000;
    // A benchmark is close when the best set of another code family took less than this many
    // percent more time than the winner.
    static constexpr uint64_t kClosePercent = 15;
    // The confirming measurement of a close result runs this fraction of the iterations.
    static constexpr float kConfirmingScaleFactor = 0.5f;
    // Upper bound of the scale: a first timing that short means a counter that cannot be trusted.
    static constexpr float kMaxBenchmarkScale = 1000.0f;
    // Lower bound, so that a very slow machine still runs one iteration per set instead of none.
    static constexpr float kMinBenchmarkScale = 0.01f;
    // Pixels of every benchmark span.
    static constexpr int32_t kBenchmarkPixels = 1024;

    // Times one set on one kind's work: runs `work` (or pretends to) and returns counter ticks.
    using TSetTimer = std::function<uint64_t(TRasterOpKind kind, int32_t setId, const std::function<void()>& work)>;

    // Asks this processor what it can run.
    VectorCFuncsFactory();
    // A machine described by the caller; sets the processor lacks are never created, and the vector
    // sets are created only where this processor can run them as well.
    explicit VectorCFuncsFactory(const platform::CpuIdInfo& cpu);
    // Destroys the sixteen per-kind objects as well (they read this factory's tables).
    ~VectorCFuncsFactory();

    VectorCFuncsFactory(const VectorCFuncsFactory&) = delete;
    VectorCFuncsFactory& operator=(const VectorCFuncsFactory&) = delete;

    // A new set with this factory's tables and every parameter zero; null when the id is outside
    // 0 to 11 or the processor cannot run the set. The reference set 0 always exists.
    std::unique_ptr<AbstractVectorCFuncsImpl> CreateImpl(int32_t index) const;
    bool IsSetAvailable(int32_t index) const;

    // The id of the set that ran the kind's work fastest here (ties go to the lower id), or -1 when
    // no set was measured. Sets that share their code (GetVectorCFuncsSetCodeFamily) are timed once,
    // through the first of them that can run here, and all get that time.
    int32_t BenchmarkOperation(TRasterOpKind kind);
    // Whether the last benchmark's winner was close to the best set of another code family.
    bool WasLastBenchmarkClose() const { return m_lastBenchmarkClose; }

    // Gives every kind its own object of the reference set.
    void InstallReferenceSets();
    // Scales the benchmarks (only when some kind is measured), gives every kind the set that the
    // settings name (measuring the kinds that are not confirmed yet) and determines the performance
    // level. A stored choice that cannot run here (another machine's, an edited or damaged value) is
    // measured afresh and written back unconfirmed. Every kind has an object afterwards.
    void Calibrate(TMyAbstractSettings& settings);
    // The part of the calibration a start waits for: the confirmed choices go in at once. When some
    // kind still has to be measured and the processor's clock tells the level (which the screen mode
    // needs before the window opens), the measuring is left for later and this returns true: the
    // other kinds draw with the reference routines until Calibrate runs. Otherwise it calibrates
    // completely and returns false.
    bool StartCalibration(TMyAbstractSettings& settings);

    // Determined on first use; it never changes afterwards.
    TPerformanceLevel GetPerformanceLevel();
    TPerformanceLevel DeterminePerformanceLevel();

    float GetBenchmarkScale() const { return m_benchmarkScale; }
    const uint8_t* GetClampTable() const { return m_tables.clamp.data(); }
    const uint8_t* GetAttenuationTable() const { return m_tables.attenuation.data(); }
    const platform::CpuIdInfo& GetCpuId() const { return m_cpu; }

    // Seams. An empty timer measures with the stopwatch; an empty reader asks the system.
    void SetSetTimer(TSetTimer timer) { m_setTimer = std::move(timer); }
    void SetMegahertzReader(std::function<int64_t()> reader) { m_megahertzReader = std::move(reader); }
    void SetCalibrationMicroseconds(int64_t microseconds) { m_calibrationMicroseconds = microseconds; }

    // The settings that keep the set chosen for a kind, and whether a second measurement confirmed it.
    static std::string IdSettingName(int32_t kind);
    static std::string ConfirmedSettingName(int32_t kind);
    // Whether the processor described passes the test of a set (0 to 11).
    static bool PassesProcessorTest(int32_t index, const platform::CpuIdInfo& cpu);
    // The scale for a first benchmark of kind 0 that took the given time.
    static float ScaleFromFirstBenchmark(int64_t microseconds, int64_t targetMicroseconds);
    // The level of a machine with a known clock (MHz above 0).
    static TPerformanceLevel PerformanceLevelFromMegahertz(int64_t megahertz);
    // The level from the total of the blending rounds, in microseconds.
    static TPerformanceLevel PerformanceLevelFromBlendingTime(int64_t totalMicroseconds);
    static const char* GetPerformanceLevelText(TPerformanceLevel level);

private:
    struct BenchmarkImages;

    void RunBenchmarkWork(TRasterOpKind kind, AbstractVectorCFuncsImpl& set, BenchmarkImages& images);
    // One pass of the timed loop; `pass` counts from 0.
    void RunBenchmarkPass(TRasterOpKind kind, AbstractVectorCFuncsImpl& set, BenchmarkImages& images, int64_t pass);
    uint64_t TimeSet(TRasterOpKind kind, int32_t setId, const std::function<void()>& work);
    // Whether the kind's stored choice is confirmed and can run here: then it is not measured.
    bool IsSettled(TMyAbstractSettings& settings, int32_t kind) const;
    void CalibrateKind(TMyAbstractSettings& settings, int32_t kind);
    // A first measurement of the kind: stores the winner, confirmed at once when it won clearly;
    // a close result is measured again, shorter, and confirmed when that agrees.
    void MeasureAndConfirm(TMyAbstractSettings& settings, int32_t kind);
    TPerformanceLevel TimeBlending();
    int64_t ReadMegahertz() const;
    int32_t NextRandom();

    TPixelLookupTables m_tables;
    float m_benchmarkScale = 1.0f;
    TPerformanceLevel m_performanceLevel = TPerformanceLevel::Undetermined;
    platform::CpuIdInfo m_cpu;
    TSetTimer m_setTimer;
    std::function<int64_t()> m_megahertzReader;
    int64_t m_calibrationMicroseconds = kDefaultCalibrationMicroseconds;
    bool m_lastBenchmarkClose = false;
    // Stands in for the engine randomizer when there is none (tools, tests).
    uint32_t m_fallbackRandom = 12345;
};

} // namespace GFX
