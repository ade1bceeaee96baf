/*
 * Chooses which set of routines carries out each kind of raster operation and derives a
 * performance level for the machine. A set is considered only if the processor description passes
 * its test and the running processor can execute it. Calibrate times the sets where needed, keeps
 * the winner and its confirmation in the settings and installs it. StartCalibration puts the
 * measuring off when some kind is unsettled and the clock rate can be read, and installs just the
 * settled kinds. The benchmarks share m_benchmarkScale and m_lastBenchmarkClose, so they must run
 * one after another.
 */
#include "engine/render/VectorCFuncsFactory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StopWatch.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/VectorCFuncsSets.h"

namespace GFX {

namespace {
constexpr uint32_t Bit(int index)
{
    return uint32_t(1) << index;
}

// The test a processor must pass before one of the old processor-named sets is created: the
// signature of leaf 1 (compared as a signed number), the feature bits that must be set, and the
// bit whose value decides. Extended tests read their bits from leaf 0x80000001.
struct ProcessorTest
{
    int32_t minLeaf1Eax;
    bool extended;
    uint32_t requiredBits;
    int decidingBit;
};

// The row number is the set id, so rows cannot be reordered. The SSE2 and AVX2 ids are decided by
// their own checks in PassesProcessorTest before the table is read.
constexpr ProcessorTest kProcessorTests[] = {
    {0, false, 0, -1},                                             // 0 NoVec: no test
    {5, true, Bit(0) | Bit(23), 31},                               // 1 K6_2: 3DNow!
    {5, true, Bit(0), 23},                                         // 2 K6: MMX
    {6, false, Bit(0) | Bit(15) | Bit(23) | Bit(25), 26},          // 3 P4: SSE2
    {6, false, Bit(0) | Bit(15) | Bit(23), 25},                    // 4 P3: SSE
    {6, false, Bit(0) | Bit(15), 23},                              // 5 P2: MMX
    {5, false, Bit(0), 23},                                        // 6 PMMX: MMX
    {6, true, Bit(0) | Bit(15) | Bit(23) | Bit(22) | Bit(31), 30}, // 7 ATHLON: 3DNow! extensions
    {6, false, Bit(0), 15},                                        // 8 PPRO: CMOV
    {5, false, 0, 0},                                              // 9 PENTIUM: FPU
};

constexpr int32_t kSse2Set = static_cast<int32_t>(TVectorCFuncsSetId::SSE2);
constexpr int32_t kAvx2Set = static_cast<int32_t>(TVectorCFuncsSetId::AVX2);

void LogLine(const std::string& text)
{
    // Without a main log the line is dropped, so callers need not check for one.
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(text);
}

// A whole decimal number and nothing else; settings hold numbers as plain decimal text.
std::optional<int32_t> ParseDecimal(const std::string& text)
{
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character that does not fit, so "7x" converts to 7 but fails
    // the end check. A leading blank or plus sign, an empty text and a number beyond 32 bits are
    // refused as well.
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}
} // namespace

std::string VectorCFuncsFactory::IdSettingName(int32_t kind)
{
    // The name holds the number of the kind, so renumbering TRasterOpKind would attach stored
    // results to other operations.
    return "VImplId_" + std::to_string(kind);
}

std::string VectorCFuncsFactory::ConfirmedSettingName(int32_t kind)
{
    return "VImplIdCONFIRMED_" + std::to_string(kind);
}

// The scratch rows every benchmark works on: three colour rows and two masks, pixel i holding
// i mod 256 in every byte.
struct VectorCFuncsFactory::BenchmarkImages
{
    BenchmarkImages()
        : a(kBenchmarkPixels * 4), b(kBenchmarkPixels * 4), c(kBenchmarkPixels * 4), m1(kBenchmarkPixels),
          m2(kBenchmarkPixels)
    {
        for (int32_t i = 0; i < kBenchmarkPixels; ++i) {
            const auto value = uint8_t(i % 256);
            std::fill_n(a.begin() + i * 4, 4, value);
            std::fill_n(b.begin() + i * 4, 4, value);
            std::fill_n(c.begin() + i * 4, 4, value);
            m1[std::size_t(i)] = value;
            m2[std::size_t(i)] = value;
        }
    }

    // The passes only read a, b and the masks. They write to c, which is not refilled between
    // passes or between the sets of one benchmark.
    std::vector<uint8_t> a, b, c, m1, m2;
};

VectorCFuncsFactory::VectorCFuncsFactory() : VectorCFuncsFactory(platform::ReadCpuId()) {}

VectorCFuncsFactory::VectorCFuncsFactory(const platform::CpuIdInfo& cpu) : m_cpu(cpu) {}

VectorCFuncsFactory::~VectorCFuncsFactory()
{
    ClearRasterOps();
}

bool VectorCFuncsFactory::PassesProcessorTest(int32_t index, const platform::CpuIdInfo& cpu)
{
    // Set 0 passes even without the CPUID instruction, which lets it serve as the fallback. Its
    // deciding bit of -1 must not reach the shift in Bit, so it returns before the table is used.
    if (index == 0)
        return true;
    if (index < 0 || index >= VectorCFuncsSetCount || !cpu.hasCpuid)
        return false;
    if (index == kSse2Set)
        return cpu.maxStandardLeaf >= 1 && (cpu.leaf1Edx & Bit(26)) != 0;
    if (index == kAvx2Set) {
        // AVX registers are usable only if the operating system saves them on a task switch, so a
        // processor that has AVX2 still fails without OSXSAVE and the saved state. Leaf 7 holds
        // the AVX2 bit and counts only if the processor reports that leaf.
        constexpr uint32_t avxAndOsxsave = Bit(28) | Bit(27);
        return cpu.maxStandardLeaf >= 7 && (cpu.leaf1Ecx & avxAndOsxsave) == avxAndOsxsave && cpu.osSavesAvxState &&
               (cpu.leaf7Ebx & Bit(5)) != 0;
    }

    const ProcessorTest& test = kProcessorTests[index];
    if (static_cast<int32_t>(cpu.leaf1Eax) < test.minLeaf1Eax)
        return false;
    uint32_t features = cpu.leaf1Edx;
    if (test.extended) {
        if (cpu.maxStandardLeaf < 1 || cpu.maxExtendedLeaf < 0x80000001u)
            return false;
        features = cpu.extendedLeaf1Edx;
    }
    // For set 4 the required bits are 0x1, 0x8000 and 0x800000, together 0x808001. A processor
    // with bit 25 set but bit 15 clear fails here, before the deciding bit is looked at.
    if ((features & test.requiredBits) != test.requiredBits)
        return false;
    return (features & Bit(test.decidingBit)) != 0;
}

bool VectorCFuncsFactory::IsSetAvailable(int32_t index) const
{
    // The description may come from elsewhere; a set is only made when this processor runs it too.
    return PassesProcessorTest(index, m_cpu) && IsVectorCFuncsSetRunnable(index);
}

// Gives null for an id that cannot run here, including -1 and damaged stored ids, so a caller with
// an unchecked id must handle null. The caller owns the result.
std::unique_ptr<AbstractVectorCFuncsImpl> VectorCFuncsFactory::CreateImpl(int32_t index) const
{
    if (!IsSetAvailable(index))
        return nullptr;
    return CreateVectorCFuncsSet(index, GetClampTable(), GetAttenuationTable());
}

int32_t VectorCFuncsFactory::NextRandom()
{
    if (TRandomizer* randomizer = TRandomizer::GetSingleton())
        return randomizer->GetNext();
    // A linear congruential step: a state of 1 becomes 1103527590, which gives 16838. The shift
    // and the mask keep bits 16 to 30, so results run from 0 to 32767 and are never negative.
    m_fallbackRandom = m_fallbackRandom * 1103515245u + 12345u;
    return int32_t((m_fallbackRandom >> 16) & 0x7FFF);
}

void VectorCFuncsFactory::RunBenchmarkWork(TRasterOpKind kind, AbstractVectorCFuncsImpl& set, BenchmarkImages& images)
{
    // A scale of 2 makes 200 passes. Any positive scale makes at least one: at 0.005 the limit is
    // 0.5, and pass 0 still lies below it.
    const float iterations = m_benchmarkScale * 100.0f;
    // Kinds 4 to 6 run the loop empty: nothing is timed but the loop.
    for (int64_t j = 0; float(j) < iterations; ++j)
        RunBenchmarkPass(kind, set, images, j);
}

void VectorCFuncsFactory::RunBenchmarkPass(TRasterOpKind kind, AbstractVectorCFuncsImpl& set, BenchmarkImages& images,
                                           int64_t pass)
{
    const uint8_t* a = images.a.data();
    const uint8_t* b = images.b.data();
    uint8_t* c = images.c.data();
    const uint8_t* m1 = images.m1.data();
    const uint8_t* m2 = images.m2.data();
    // The number of calls in a pass differs from kind to kind, so times can be compared between
    // sets for one kind but not between kinds.
    switch (kind) {
    case TRasterOpKind::Lerp:
        set.SetOpacity(202);
        for (int n = 0; n < 4; ++n)
            set.Lerp(a, b, c);
        break;
    case TRasterOpKind::Copy:
        for (int n = 0; n < 50; ++n)
            set.Copy(a, c);
        break;
    case TRasterOpKind::BlendConstant:
        for (int n = 0; n < 4; ++n)
            set.BlendConstant(a, c, 123);
        break;
    case TRasterOpKind::BlendMasked:
        for (int n = 0; n < 4; ++n)
            set.BlendMasked(a, c, m1);
        break;
    case TRasterOpKind::Fill:
        for (int n = 0; n < 30; ++n)
            set.Fill(0, c);
        break;
    case TRasterOpKind::BlendMaskedOpacity:
        set.SetOpacity(89);
        for (int n = 0; n < 4; ++n)
            set.BlendMaskedOpacity(a, c, m1);
        break;
    case TRasterOpKind::AdjustHSV:
        // The colour conversions are slow; a fifth of the iterations is enough to compare.
        if (float(pass) < m_benchmarkScale * 20.0f) {
            NextRandom();
            NextRandom();
            NextRandom();
            set.SetHueShift(0);
            set.AdjustHSV(c);
        }
        break;
    case TRasterOpKind::AddPerChannel: {
        // For draws of 0 or more the remainder is 0 to 509, so each offset lies between -255 and
        // 254. Separate statements fix the order of the draws, which an argument list would leave
        // open.
        const int32_t red = NextRandom() % 510 - 255;
        const int32_t green = NextRandom() % 510 - 255;
        const int32_t blue = NextRandom() % 510 - 255;
        set.SetChannelOffsets(red, green, blue);
        for (int n = 0; n < 4; ++n)
            set.AddPerChannel(c);
        break;
    }
    case TRasterOpKind::CrossFadeMasked:
        set.SetOpacity(202);
        for (int n = 0; n < 2; ++n)
            set.CrossFadeMasked(a, b, c, m1, m2);
        break;
    case TRasterOpKind::AddSaturated:
    case TRasterOpKind::Multiply: // timed with the additive blend, as it always was
        for (int n = 0; n < 5; ++n)
            set.AddSaturated(a, c);
        break;
    case TRasterOpKind::AddLight:
        for (int n = 0; n < 2; ++n)
            set.AddLight(a, c);
        break;
    case TRasterOpKind::AddSaturatedScaled:
        // The five calls use the scales 0, 51, 102, 153 and 204, so a set's time covers the zero
        // scale as well as strong ones.
        for (int n = 0; n < 5; ++n)
            set.AddSaturatedScaled(a, c, uint8_t(n * 51.0));
        break;
    case TRasterOpKind::ConvertTo16Bit:
    case TRasterOpKind::Reserved5:
    case TRasterOpKind::Reserved6:
        break;
    }
}

uint64_t VectorCFuncsFactory::TimeSet(TRasterOpKind kind, int32_t setId, const std::function<void()>& work)
{
    uint64_t ticks = 0;
    // A timer, when installed, is handed the work and decides itself whether to run it; the number
    // it returns counts as the time.
    if (m_setTimer) {
        ticks = m_setTimer(kind, setId, work);
    } else {
        TStopWatch stopWatch;
        stopWatch.Start();
        work();
        // A negative reading would become a huge unsigned number and make the set look slowest, so
        // it is raised to 0 before the conversion.
        ticks = uint64_t(std::max<int64_t>(stopWatch.Stop(), 0));
    }
    // A measured set always beats one that could not run, however slow the counter makes it look.
    return std::min(ticks, kUnavailableTime - 1);
}

// Returns the id of the fastest available set, or -1 when none is available. It also leaves in
// m_lastBenchmarkClose whether a set of another code family came near the winner, which
// MeasureAndConfirm reads right afterwards.
int32_t VectorCFuncsFactory::BenchmarkOperation(TRasterOpKind kind)
{
    BenchmarkImages images;
    std::array<std::optional<uint64_t>, VectorCFuncsSetCount> familyTimes;
    std::array<uint64_t, VectorCFuncsSetCount> times;
    times.fill(kUnavailableTime);
    int32_t best = -1;
    uint64_t bestTime = kUnavailableTime;
    for (int32_t id = 0; id < VectorCFuncsSetCount; ++id) {
        if (!IsSetAvailable(id))
            continue;
        // Sets of one code family are timed once, by the first available member, and the others
        // take over its time. The family number is used as an index, so it must lie below
        // VectorCFuncsSetCount.
        std::optional<uint64_t>& familyTime = familyTimes[std::size_t(GetVectorCFuncsSetCodeFamily(id))];
        if (!familyTime) {
            std::unique_ptr<AbstractVectorCFuncsImpl> set = CreateImpl(id);
            // The row routines are given no length, so the count must be set before the work
            // starts. It equals the pixels the scratch rows hold; a larger one would run past
            // their ends.
            set->SetPixelCount(kBenchmarkPixels);
            familyTime = TimeSet(kind, id, [&] { RunBenchmarkWork(kind, *set, images); });
        }
        times[std::size_t(id)] = *familyTime;
        // Strictly less, so on equal times the lower id stays, and within a family the first
        // available member wins. TimeSet keeps its results below kUnavailableTime, so the first
        // set measured always becomes a candidate.
        if (times[std::size_t(id)] < bestTime) {
            best = id;
            bestTime = times[std::size_t(id)];
        }
    }

    // Cleared on every run, so the answer of an earlier benchmark is gone once another one starts.
    m_lastBenchmarkClose = false;
    if (best >= 0) {
        const int32_t bestFamily = GetVectorCFuncsSetCodeFamily(best);
        for (int32_t id = 0; id < VectorCFuncsSetCount; ++id) {
            // Members of the winning family carry the same time by construction and would always
            // look close, so they are left out.
            if (times[std::size_t(id)] == kUnavailableTime || GetVectorCFuncsSetCodeFamily(id) == bestFamily)
                continue;
            // Scaled integers avoid a division. If the margin were 10 percent and the best time
            // 1000, another family at 1099 would be close (109900 < 110000) and one at 1100 would
            // not. With a best time of 0 nothing counts as close.
            if (times[std::size_t(id)] * 100 < bestTime * (100 + kClosePercent))
                m_lastBenchmarkClose = true;
        }
    }
    return best;
}

void VectorCFuncsFactory::InstallReferenceSets()
{
    // Every kind gets an object of its own, since SetRasterOp is given a unique_ptr that cannot be
    // shared.
    for (int32_t kind = 0; kind < RasterOpKindCount; ++kind)
        SetRasterOp(static_cast<TRasterOpKind>(kind), CreateImpl(static_cast<int32_t>(TVectorCFuncsSetId::NoVec)));
}

float VectorCFuncsFactory::ScaleFromFirstBenchmark(int64_t microseconds, int64_t targetMicroseconds)
{
    // No usable first timing (the counter cannot be read, or is too coarse to see it): one
    // benchmark at the plain scale still tells the sets apart roughly, at a fixed small cost.
    if (microseconds <= 0 || targetMicroseconds <= 0)
        return 1.0f;
    // A target of 10000 and a first timing of 3000 give a scale of 3, as the fraction is dropped.
    // When the timing exceeds the target, as with 4000 against 1000, the quotient is 0, and the
    // float division gives 0.25 instead. The limits then keep an extreme timing from making the
    // benchmarks uselessly short or endlessly long.
    const int64_t quotient = targetMicroseconds / microseconds;
    if (quotient == 0)
        return std::max(float(targetMicroseconds) / float(microseconds), kMinBenchmarkScale);
    return std::min(float(quotient), kMaxBenchmarkScale);
}

// Brings one kind from its stored state to an installed set. A stored "-1" is measured and may be
// confirmed at once; an unusable id is measured but stays unconfirmed; a usable, unconfirmed id is
// measured again; a confirmed one is taken without measuring.
void VectorCFuncsFactory::CalibrateKind(TMyAbstractSettings& settings, int32_t kind)
{
    const std::string idName = IdSettingName(kind);
    const std::string confirmedName = ConfirmedSettingName(kind);
    // Both names are registered with their defaults before the first Get, here as in IsSettled, so
    // neither method depends on the other having run.
    settings.Register(idName, "-1");
    settings.Register(confirmedName, "0");

    const auto rasterOpKind = static_cast<TRasterOpKind>(kind);
    const std::string storedText = settings.Get(idName);
    const std::optional<int32_t> storedId = ParseDecimal(storedText);
    const std::optional<int32_t> confirmed = ParseDecimal(settings.Get(confirmedName));

    if (storedText == "-1") {
        MeasureAndConfirm(settings, kind);
    } else if (!storedId || !IsSetAvailable(*storedId)) {
        // Copied from another machine, edited or damaged: measured afresh, and confirmed only
        // by a later start.
        LogLine("Stored raster op set \"" + storedText + "\" for kind " + std::to_string(kind) +
                " cannot be used here, measuring again");
        settings.Set(idName, std::to_string(BenchmarkOperation(rasterOpKind)));
        settings.Set(confirmedName, "0");
    } else if (!confirmed || *confirmed == 0) {
        // With "4" stored and unconfirmed, a second win of set 4 confirms it. If set 9 wins, "9"
        // is stored and the confirmation stays 0, so the next start measures once more.
        settings.Set(idName, std::to_string(BenchmarkOperation(rasterOpKind)));
        if (settings.Get(idName) == storedText)
            settings.Set(confirmedName, "1");
        else if (!confirmed)
            settings.Set(confirmedName, "0");
    }

    std::unique_ptr<AbstractVectorCFuncsImpl> impl;
    // Each path above leaves its result in the settings, so the choice is read back from there.
    // CreateImpl checks the id again and gives null for -1.
    if (const std::optional<int32_t> chosen = ParseDecimal(settings.Get(idName)))
        impl = CreateImpl(*chosen);
    // "-1" from a measurement that found nothing: the reference serves until one succeeds.
    if (!impl)
        impl = CreateImpl(static_cast<int32_t>(TVectorCFuncsSetId::NoVec));
    SetRasterOp(rasterOpKind, std::move(impl));
}

void VectorCFuncsFactory::MeasureAndConfirm(TMyAbstractSettings& settings, int32_t kind)
{
    const auto rasterOpKind = static_cast<TRasterOpKind>(kind);
    const int32_t first = BenchmarkOperation(rasterOpKind);
    const std::string idName = IdSettingName(kind);
    const std::string confirmedName = ConfirmedSettingName(kind);
    // Without a winner "-1" is stored, which makes the next calibration measure again. A winner
    // with no close rival is confirmed on the spot; the close mark must be read here, before a
    // second benchmark overwrites it.
    if (first < 0 || !m_lastBenchmarkClose) {
        settings.Set(idName, std::to_string(first));
        settings.Set(confirmedName, first < 0 ? "0" : "1");
        return;
    }
    const float fullScale = m_benchmarkScale;
    // The scale is shared with the kinds measured after this one, so it is changed for the second
    // benchmark only and put back right after it.
    m_benchmarkScale = fullScale * kConfirmingScaleFactor;
    const int32_t second = BenchmarkOperation(rasterOpKind);
    m_benchmarkScale = fullScale;
    // Two measurements that disagree leave the kind to be measured again at the next start.
    settings.Set(idName, std::to_string(second));
    settings.Set(confirmedName, second == first ? "1" : "0");
}

// Holds under the same conditions in which CalibrateKind takes the stored id without measuring.
// The two must stay in step, or Calibrate would skip the scaling run for benchmarks that
// CalibrateKind then carries out.
bool VectorCFuncsFactory::IsSettled(TMyAbstractSettings& settings, int32_t kind) const
{
    const std::string idName = IdSettingName(kind);
    const std::string confirmedName = ConfirmedSettingName(kind);
    settings.Register(idName, "-1");
    settings.Register(confirmedName, "0");
    const std::optional<int32_t> storedId = ParseDecimal(settings.Get(idName));
    const std::optional<int32_t> confirmed = ParseDecimal(settings.Get(confirmedName));
    return storedId && IsSetAvailable(*storedId) && confirmed && *confirmed != 0;
}

void VectorCFuncsFactory::Calibrate(TMyAbstractSettings& settings)
{
    TStopWatch stopWatch;
    // The timing that scales the benchmarks is needed only when some kind is measured: a settled
    // machine measures nothing at all.
    bool settled = true;
    for (int32_t kind = 0; kind < RasterOpKindCount && settled; ++kind)
        settled = IsSettled(settings, kind);
    if (!settled) {
        stopWatch.Start();
        // The winner is ignored; only the duration counts. It covers every available code family,
        // and the scale of all benchmarks below follows from it.
        BenchmarkOperation(TRasterOpKind::Lerp);
        stopWatch.Stop();
        m_benchmarkScale = ScaleFromFirstBenchmark(stopWatch.GetMicroseconds(), m_calibrationMicroseconds);
    }

    stopWatch.Start();
    for (int32_t kind = 0; kind < RasterOpKindCount; ++kind)
        CalibrateKind(settings, kind);
    // Comes after the loop because TimeBlending, used when the clock rate cannot be read, works
    // with the sets installed there.
    if (m_performanceLevel == TPerformanceLevel::Undetermined)
        DeterminePerformanceLevel();
    stopWatch.Stop();
    LogLine("Raster ops Benchmark completed in " + std::to_string(stopWatch.GetMicroseconds()) + " microseconds");
}

// Returns true when measuring is still due, and the caller then has to run Calibrate later. False
// means that Calibrate has already run here and every kind has its set.
bool VectorCFuncsFactory::StartCalibration(TMyAbstractSettings& settings)
{
    bool settled = true;
    // IsSettled stands before the && so that it is called for every kind and registers all the
    // settings, even after one kind has turned out unsettled.
    for (int32_t kind = 0; kind < RasterOpKindCount; ++kind)
        settled = IsSettled(settings, kind) && settled;
    // The timed level blends with the chosen routines, so it must wait for them.
    if (settled || ReadMegahertz() <= 0) {
        Calibrate(settings);
        return false;
    }
    for (int32_t kind = 0; kind < RasterOpKindCount; ++kind) {
        // The dereference relies on IsSettled, which holds only for an id that parses and is
        // available. Unsettled kinds are not touched here and keep what is installed for them
        // until Calibrate runs.
        if (IsSettled(settings, kind))
            SetRasterOp(static_cast<TRasterOpKind>(kind), CreateImpl(*ParseDecimal(settings.Get(IdSettingName(kind)))));
    }
    if (m_performanceLevel == TPerformanceLevel::Undetermined)
        DeterminePerformanceLevel();
    LogLine("Raster ops: measuring after the first screen");
    return true;
}

int64_t VectorCFuncsFactory::ReadMegahertz() const
{
    return m_megahertzReader ? m_megahertzReader() : platform::ReadProcessorMegahertz();
}

TPerformanceLevel VectorCFuncsFactory::GetPerformanceLevel()
{
    // Determined at the first request and then kept. A request before any calibration may have to
    // time the blending with the reference sets.
    if (m_performanceLevel == TPerformanceLevel::Undetermined)
        DeterminePerformanceLevel();
    return m_performanceLevel;
}

TPerformanceLevel VectorCFuncsFactory::PerformanceLevelFromMegahertz(int64_t megahertz)
{
    // The limits themselves belong to the slower level: 1300 is still Average and 500 is still
    // Slow.
    if (megahertz > 1300)
        return TPerformanceLevel::Fast;
    if (megahertz > 500)
        return TPerformanceLevel::Average;
    return TPerformanceLevel::Slow;
}

TPerformanceLevel VectorCFuncsFactory::PerformanceLevelFromBlendingTime(int64_t totalMicroseconds)
{
    // Here a larger number means a slower machine: 400000 is still Fast and 800000 still Average.
    // The total spans the ten rounds of TimeBlending, so 400000 stands for 40000 microseconds a
    // round.
    if (totalMicroseconds > 800000)
        return TPerformanceLevel::Slow;
    if (totalMicroseconds > 400000)
        return TPerformanceLevel::Average;
    return TPerformanceLevel::Fast;
}

const char* VectorCFuncsFactory::GetPerformanceLevelText(TPerformanceLevel level)
{
    switch (level) {
    case TPerformanceLevel::Slow:
        return "using SLOW mode";
    case TPerformanceLevel::Average:
        return "using AVERAGE mode";
    case TPerformanceLevel::Fast:
        return "using FAST mode";
    case TPerformanceLevel::Undetermined:
        break;
    }
    return "";
}

TPerformanceLevel VectorCFuncsFactory::DeterminePerformanceLevel()
{
    const int64_t megahertz = ReadMegahertz();
    // A rate of 0 or less counts as unreadable, and the blending is timed instead.
    if (megahertz > 0) {
        m_performanceLevel = PerformanceLevelFromMegahertz(megahertz);
        LogLine("MHz: " + std::to_string(megahertz) + " - " + GetPerformanceLevelText(m_performanceLevel));
    } else {
        m_performanceLevel = TimeBlending();
    }
    return m_performanceLevel;
}

TPerformanceLevel VectorCFuncsFactory::TimeBlending()
{
    std::vector<uint8_t> a(kBenchmarkPixels * 4), b(kBenchmarkPixels * 4), mask(kBenchmarkPixels);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = uint8_t(NextRandom() % 255);
        b[i] = uint8_t(NextRandom() % 255);
    }
    for (uint8_t& weight : mask)
        weight = uint8_t(NextRandom() % 255);

    // The sets chosen for the two kinds; before any choice (the level asked for early) the reference.
    std::unique_ptr<AbstractVectorCFuncsImpl> reference;
    // The reference is made at most once, so both kinds may end up with the same object. It is
    // declared outside the lambda because the returned references must stay valid through the
    // timing loop.
    auto setFor = [&](TRasterOpKind kind) -> AbstractVectorCFuncsImpl& {
        if (AbstractVectorCFuncsImpl* chosen = FindRasterOp(kind))
            return *chosen;
        if (!reference)
            reference = CreateImpl(static_cast<int32_t>(TVectorCFuncsSetId::NoVec));
        return *reference;
    };
    AbstractVectorCFuncsImpl& blend = setFor(TRasterOpKind::BlendMasked);
    AbstractVectorCFuncsImpl& add = setFor(TRasterOpKind::AddSaturated);

    int64_t total = 0;
    for (int round = 0; round < 10; ++round) {
        TStopWatch stopWatch;
        stopWatch.Start();
        // This may be the installed set itself, whose pixel count can stem from earlier use, so it
        // is set before blending. The set keeps this count afterwards, and later users must set
        // their own.
        blend.SetPixelCount(kBenchmarkPixels);
        for (int n = 0; n < 1000; ++n)
            blend.BlendMasked(a.data(), b.data(), mask.data());
        stopWatch.Stop();
        const int64_t alphaTime = stopWatch.GetMicroseconds();
        total += alphaTime;
        LogLine("Alpha Blending Time: " + std::to_string(alphaTime));

        stopWatch.Start();
        add.SetPixelCount(kBenchmarkPixels);
        for (int n = 0; n < 500; ++n)
            add.AddSaturated(a.data(), b.data());
        stopWatch.Stop();
        const int64_t additiveTime = stopWatch.GetMicroseconds();
        total += additiveTime;
        LogLine("Additive Blending Time: " + std::to_string(additiveTime));
    }
    LogLine("Blending Benchmark completed in " + std::to_string(total) + " Microseconds");
    const TPerformanceLevel level = PerformanceLevelFromBlendingTime(total);
    LogLine(GetPerformanceLevelText(level));
    return level;
}

} // namespace GFX
