/*
 * Checks how a factory picks, for each raster operation kind, the routine set that draws it: which
 * sets a processor may run, which one wins a benchmark, and how the choice is kept in settings
 * between starts. The plain tests feed tables to static rules. The fixture tests replace the
 * timer, the clock reader and the performance counter, so that results don't hang on real speed.
 * Calibration reads stored ids and confirmations, measures the unsettled kinds, installs the
 * winners in the global raster op table and writes the choice back. That table is shared by the
 * whole process, so one factory has to be gone before the next is used.
 */
#include "engine/render/VectorCFuncsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "platform/CpuId.h"
#include "platform/PerformanceCounter.h"
#include "tests/support/MemorySettings.h"

using GFX::TPerformanceLevel;
using GFX::TRasterOpKind;
using GFX::VectorCFuncsFactory;
using platform::CpuIdInfo;

namespace {

// The shift is done on an unsigned 32-bit one because Bit(31) is used below; shifting a signed one
// into the sign bit would not be portable.
constexpr uint32_t Bit(int index)
{
    return uint32_t(1) << index;
}

// A present x86-64 processor of the given vendor; with AVX2 when asked.
CpuIdInfo PresentProcessor(bool avx2)
{
    CpuIdInfo cpu;
    cpu.hasCpuid = true;
    cpu.maxStandardLeaf = 0x16;
    cpu.vendor = "GenuineIntel";
    cpu.leaf1Eax = 0x000906EA;
    // Standard feature bits for FPU, CMOV, MMX, SSE and SSE2. Clearing any of them changes which
    // sets pass in the ProcessorTests table.
    cpu.leaf1Edx = Bit(0) | Bit(15) | Bit(23) | Bit(25) | Bit(26);
    cpu.maxExtendedLeaf = 0x80000008;
    cpu.extendedLeaf1Edx = Bit(11) | Bit(20) | Bit(29); // SYSCALL, NX, long mode: no MMX here
    // AVX2 takes three things together: OSXSAVE and AVX in leaf 1, AVX2 in leaf 7, and a system
    // that saves the wide registers. ProcessorTests switches off only the last of them and expects
    // set 11 to drop out.
    if (avx2) {
        cpu.leaf1Ecx = Bit(27) | Bit(28);
        cpu.leaf7Ebx = Bit(5);
        cpu.osSavesAvxState = true;
    }
    return cpu;
}

// An old AMD processor with MMX and 3DNow! (extended bit 31) but neither CMOV nor SSE. It passes
// sets 1 and 2, which the present processor fails, and it fails 3, 4, 5, 8 and 10, which the
// present one passes.
CpuIdInfo K6_2Processor()
{
    CpuIdInfo cpu;
    cpu.hasCpuid = true;
    cpu.maxStandardLeaf = 1;
    cpu.vendor = "AuthenticAMD";
    cpu.leaf1Eax = 0x58C;
    cpu.leaf1Edx = Bit(0) | Bit(23);
    cpu.maxExtendedLeaf = 0x80000005;
    cpu.extendedLeaf1Edx = Bit(0) | Bit(23) | Bit(31);
    return cpu;
}

// Sits between the other two descriptions: it has CMOV, SSE and the extended 3DNow! bits but no
// SSE2. It is the only description here that passes set 7, and it fails sets 3 and 10.
CpuIdInfo AthlonXpProcessor()
{
    CpuIdInfo cpu;
    cpu.hasCpuid = true;
    cpu.maxStandardLeaf = 1;
    cpu.vendor = "AuthenticAMD";
    cpu.leaf1Eax = 0x681;
    cpu.leaf1Edx = Bit(0) | Bit(15) | Bit(23) | Bit(25);
    cpu.maxExtendedLeaf = 0x80000008;
    cpu.extendedLeaf1Edx = Bit(0) | Bit(15) | Bit(22) | Bit(23) | Bit(30) | Bit(31);
    return cpu;
}

std::set<int32_t> SetsPassing(const CpuIdInfo& cpu)
{
    std::set<int32_t> ids;
    // The loop runs one id past each end of the valid range on purpose. An id of -1 or
    // VectorCFuncsSetCount that passed would turn up in the result and match no expected set.
    for (int32_t id = -1; id <= GFX::VectorCFuncsSetCount; ++id)
        if (VectorCFuncsFactory::PassesProcessorTest(id, cpu))
            ids.insert(id);
    return ids;
}

TEST(VectorCFuncsFactory, ProcessorTests)
{
    struct Case
    {
        const char* label;
        CpuIdInfo cpu;
        std::set<int32_t> passing;
    };
    CpuIdInfo k6WithoutExtendedLeaf = K6_2Processor();
    // The feature bits stay in the structure, but the highest extended leaf now says that the leaf
    // holding them doesn't exist. Sets 1 and 2 must therefore fail: the bits count only when the
    // processor reports the leaf.
    k6WithoutExtendedLeaf.maxExtendedLeaf = 0x80000000;
    CpuIdInfo negativeSignature = PresentProcessor(false);
    // Only the top bit is set. As an unsigned number it would be larger than the other signatures
    // and pass every minimum; as a signed one it is below them, which leaves only sets 0 and 10.
    negativeSignature.leaf1Eax = 0x80000000;
    CpuIdInfo avxNotSavedByOs = PresentProcessor(true);
    avxNotSavedByOs.osSavesAvxState = false;
    const Case cases[] = {
        {"no CPUID", CpuIdInfo{}, {0}},
        {"present, no AVX2", PresentProcessor(false), {0, 3, 4, 5, 6, 8, 9, 10}},
        {"present with AVX2", PresentProcessor(true), {0, 3, 4, 5, 6, 8, 9, 10, 11}},
        {"AVX2 not saved by the system", avxNotSavedByOs, {0, 3, 4, 5, 6, 8, 9, 10}},
        {"K6-2", K6_2Processor(), {0, 1, 2, 6, 9}},
        {"K6-2 without extended leaf", k6WithoutExtendedLeaf, {0, 6, 9}},
        {"Athlon XP", AthlonXpProcessor(), {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        // The signature is compared as a signed number.
        {"negative signature", negativeSignature, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SetsPassing(c.cpu), c.passing);
    }
}

TEST(VectorCFuncsFactory, CreateImplNeedsTheProcessorTestAndThisMachine)
{
    VectorCFuncsFactory factory(PresentProcessor(false));
    // Three kinds of refusal in one list: -1, 12 and 1000 are no sets at all, 1, 2 and 7 need
    // features this description lacks, and 11 needs AVX2. Each gives a null pointer and not a
    // substitute set.
    for (int32_t id : {-1, 1, 2, 7, 11, 12, 1000})
        EXPECT_EQ(factory.CreateImpl(id), nullptr) << id;
    for (int32_t id : {0, 3, 4, 5, 6, 8, 9}) {
        auto set = factory.CreateImpl(id);
        ASSERT_NE(set, nullptr) << id;
        EXPECT_STREQ(set->GetName(), GFX::GetVectorCFuncsSetName(id));
        // The tables belong to the factory and are shared by pointer, so the sets it creates must
        // not outlive it. Pixel count and opacity start at zero until a caller sets them.
        EXPECT_EQ(set->GetClampTable(), factory.GetClampTable());
        EXPECT_EQ(set->GetAttenuationTable(), factory.GetAttenuationTable());
        EXPECT_EQ(set->GetPixelCount(), 0);
        EXPECT_EQ(set->GetOpacity(), 0);
    }
    // A description that claims AVX2 gets the set only where this processor can run it.
    VectorCFuncsFactory claiming(PresentProcessor(true));
    // The outcome depends on the machine that runs the test, so it is compared with the runnable
    // check and not with a fixed value.
    EXPECT_EQ(claiming.CreateImpl(11) != nullptr, GFX::IsVectorCFuncsSetRunnable(11));
}

TEST(VectorCFuncsFactory, ScaleFromFirstBenchmark)
{
    struct Case
    {
        int64_t microseconds;
        float scale;
    };
    // With a target of 170000, a quotient of one or more is cut to a whole number: 170000 / 100000
    // gives 1, not 1.7. Slower timings give a fraction, as 340000 gives 0.5. The result stays
    // between 0.01 and 1000, and a time of zero or less counts as unusable and gives 1.
    const Case cases[] = {
        {10000, 17.0f}, {170000, 1.0f}, {100000, 1.0f}, {9999, 17.0f},      // integer division
        {0, 1.0f},      {-5, 1.0f},     {340000, 0.5f}, {100000000, 0.01f}, // never no iteration
        {1, 1000.0f},                                                       // a counter gone wrong
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(VectorCFuncsFactory::ScaleFromFirstBenchmark(c.microseconds, 170000), c.scale)
            << c.microseconds;
}

TEST(VectorCFuncsFactory, LevelRules)
{
    struct Case
    {
        int64_t value;
        TPerformanceLevel fromMegahertz;
        TPerformanceLevel fromBlendingTime;
    };
    // Each value is read twice, once as megahertz and once as microseconds, so the two columns run
    // in opposite directions. The limits belong to the lower side: 500 MHz is still slow and 1300
    // still average, while 400000 microseconds is still fast and 800000 still average.
    const Case cases[] = {
        {1, TPerformanceLevel::Slow, TPerformanceLevel::Fast},
        {500, TPerformanceLevel::Slow, TPerformanceLevel::Fast},
        {501, TPerformanceLevel::Average, TPerformanceLevel::Fast},
        {1300, TPerformanceLevel::Average, TPerformanceLevel::Fast},
        {1301, TPerformanceLevel::Fast, TPerformanceLevel::Fast},
        {400000, TPerformanceLevel::Fast, TPerformanceLevel::Fast},
        {400001, TPerformanceLevel::Fast, TPerformanceLevel::Average},
        {800000, TPerformanceLevel::Fast, TPerformanceLevel::Average},
        {800001, TPerformanceLevel::Fast, TPerformanceLevel::Slow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VectorCFuncsFactory::PerformanceLevelFromMegahertz(c.value), c.fromMegahertz) << c.value;
        EXPECT_EQ(VectorCFuncsFactory::PerformanceLevelFromBlendingTime(c.value), c.fromBlendingTime) << c.value;
    }
}

TEST(VectorCFuncsFactory, ProcessorMegahertzPrefersTheScalingMaximum)
{
    struct Case
    {
        int64_t cpuinfo;
        std::optional<int64_t> maxKilohertz;
        int64_t megahertz;
    };
    // The larger of the two sources wins once kilohertz are divided by 1000: 800 against 3600
    // gives 3600, but 4000 against 3600 stays 4000. Missing or negative readings end as 0, which
    // callers treat as an unknown clock.
    const Case cases[] = {
        {800, 3600000, 3600},       // an idle processor under frequency scaling
        {2096, std::nullopt, 2096}, // a virtual machine without scaling
        {0, 1200000, 1200},         {0, std::nullopt, 0}, {-3, -1, 0}, {4000, 3600000, 4000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ChooseProcessorMegahertz(c.cpuinfo, c.maxKilohertz), c.megahertz) << c.cpuinfo;
}

// Settings kept in memory, in a store that outlives each "start" of the game like the settings file.
using testsupport::MemorySettings;

// Every test works with a fresh factory whose benchmark times come from a table instead of a clock,
// and a main log of its own.
class VectorCFuncsFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name is part of the path, so tests running in parallel processes don't share a
        // log. Removing the folder first drops what an interrupted run left behind.
        m_folder = std::filesystem::path(MARROWDALE_TEST_BINARY_DIR) /
                   ("factory-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_log = std::make_unique<TMainLogFile>(m_folder.string() + "/");
    }

    void TearDown() override
    {
        // The factory goes before the log it writes to, and the log is closed before its folder is
        // deleted. The counter sources are reset because UseSteppingCounter installs a lambda that
        // points at this fixture, which is about to be destroyed.
        m_factory.reset();
        m_log.reset();
        platform::SetPerformanceCounterSources(nullptr, nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // The set `winner` is fastest on every kind; all others take longer, the higher the id the longer.
    VectorCFuncsFactory& MakeFactory(const CpuIdInfo& cpu, int32_t winner)
    {
        // The old factory is destroyed before the new one is built, since destroying a factory
        // empties the global raster op table. A plain assignment would build the new one first and
        // clear the table afterwards.
        m_factory.reset();
        m_factory = std::make_unique<VectorCFuncsFactory>(cpu);
        m_factory->SetMegahertzReader([] { return int64_t(2000); });
        // The work is never called, so nothing is drawn. The winner takes 10 and the nearest
        // possible rival 100, a clear lead that needs no second measurement. If the winner can't
        // run on the described processor, set 0 wins with 100. Entries pile up in m_timed across
        // factories until Start or the test clears them.
        m_factory->SetSetTimer([this, winner](TRasterOpKind kind, int32_t id, const std::function<void()>&) {
            m_timed.push_back({static_cast<int32_t>(kind), id});
            return id == winner ? uint64_t(10) : uint64_t(100 + id);
        });
        return *m_factory;
    }

    // The kinds that were benchmarked, without the timing of kind 0 that scales the benchmarks.
    std::set<int32_t> MeasuredKinds(bool skipScaling = true) const
    {
        std::set<int32_t> kinds;
        // The scaling run times the same sets as any other benchmark, so its length is the number
        // of distinct ids seen for the first kind. With sets 0, 3 and 10 and only kind 7 open,
        // m_timed holds three entries for kind 0 and then three for kind 7; skipping three leaves
        // {7}.
        const std::size_t setsPerBenchmark = TimedSets().size();
        for (std::size_t i = skipScaling ? setsPerBenchmark : 0; i < m_timed.size(); ++i)
            kinds.insert(m_timed[i].first);
        return kinds;
    }

    std::set<int32_t> TimedSets() const
    {
        std::set<int32_t> ids;
        if (m_timed.empty())
            return ids;
        // Only entries of the first timed kind are looked at. A kind measured twice adds nothing,
        // because the ids go into a set.
        for (const auto& [kind, id] : m_timed)
            if (kind == m_timed.front().first)
                ids.insert(id);
        return ids;
    }

    // Every read of the performance counter is `step` ticks after the one before.
    void UseSteppingCounter(int64_t step, std::optional<int64_t> frequency)
    {
        // The count restarts, but only the distance between two reads matters. An empty frequency
        // stands for a system that offers no usable counter.
        m_now = 0;
        platform::SetPerformanceCounterSources([this, step] { return m_now += step; },
                                               [frequency] { return frequency; });
    }

    std::string LogText()
    {
        // The file is read through a second stream, so lines still held in the log's buffer would
        // be missing without the flush.
        m_log->Flush();
        std::ifstream in(m_folder / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One start of the game: calibrate against the stored settings, then save them as the game does.
    void Start(std::map<std::string, std::string>& stored)
    {
        // Without this, timings from an earlier start would be counted as work of this one.
        m_timed.clear();
        MemorySettings settings(stored);
        m_factory->Calibrate(settings);
        // Tests look at the stored map afterwards, so the new choices have to be written back to
        // it here.
        settings.SaveAll();
    }

    std::filesystem::path m_folder;
    std::unique_ptr<TMainLogFile> m_log;
    std::unique_ptr<VectorCFuncsFactory> m_factory;
    // Kind and set id of each timing, in call order. MeasuredKinds relies on the order, since the
    // scaling run of kind 0 comes first.
    std::vector<std::pair<int32_t, int32_t>> m_timed;
    int64_t m_now = 0;
};

TEST_F(VectorCFuncsFactoryTest, BenchmarkTimesEachCodeOnceAndTheFastestWins)
{
    const bool avx2Here = GFX::IsVectorCFuncsSetRunnable(11);
    auto& factory = MakeFactory(PresentProcessor(true), 11);
    // The description claims AVX2, but set 11 is timed only where it can really run. Elsewhere the
    // fake times are 100 for set 0, 103 for set 3 and 110 for set 10, so the reference wins.
    const int32_t expectedWinner = avx2Here ? 11 : 0;
    EXPECT_EQ(factory.BenchmarkOperation(TRasterOpKind::BlendMasked), expectedWinner);
    // 9 runs the reference's code and 4 to 8 the code of 3, the first of them this processor has.
    std::set<int32_t> expected = {0, 3, 10};
    if (avx2Here)
        expected.insert(11);
    EXPECT_EQ(TimedSets(), expected);
}

TEST_F(VectorCFuncsFactoryTest, EqualTimesGoToTheLowerId)
{
    auto& factory = MakeFactory(PresentProcessor(false), 0);
    factory.SetSetTimer([](TRasterOpKind, int32_t id, const std::function<void()>&) {
        // Sets 3 and 10 tie at 50 while the reference takes 70, so the lower id of the pair must
        // be returned.
        return id == 3 || id == 10 ? uint64_t(50) : uint64_t(70);
    });
    EXPECT_EQ(factory.BenchmarkOperation(TRasterOpKind::Copy), 3);
    // However slow a counter makes a set look, it beats the sets that cannot run.
    factory.SetSetTimer([](TRasterOpKind, int32_t id, const std::function<void()>&) {
        // Set 5 shares the code of set 3 and is not timed itself, so the sets that are timed all
        // report twice the unavailable time. They tie, and the lowest id wins. Had the raw times
        // been compared with that limit, a set that can't run could have looked faster.
        return id == 5 ? VectorCFuncsFactory::kUnavailableTime : VectorCFuncsFactory::kUnavailableTime * 2;
    });
    EXPECT_EQ(factory.BenchmarkOperation(TRasterOpKind::Copy), 0);
}

TEST_F(VectorCFuncsFactoryTest, WithoutCpuidOnlyTheReferenceExists)
{
    // Set 5 is named as the winner but can't run without CPUID, so it is never timed and its short
    // time never counts.
    MakeFactory(CpuIdInfo{}, 5);
    std::map<std::string, std::string> stored;
    Start(stored);
    EXPECT_EQ(TimedSets(), std::set<int32_t>{0});
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
        EXPECT_EQ(stored["VImplId_" + std::to_string(kind)], "0");
        EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(), "VEC_NoVec");
    }
}

TEST_F(VectorCFuncsFactoryTest, AClearWinnerIsConfirmedAtOnceAndNeverMeasuredAgain)
{
    MakeFactory(PresentProcessor(false), 3);
    std::map<std::string, std::string> stored;
    std::set<int32_t> allKinds;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        allKinds.insert(kind);

    struct StartCase
    {
        std::set<int32_t> measured;
        const char* confirmed;
    };
    // The three starts share one store. The first finds it empty and measures every kind; the
    // later two must rely on what it saved.
    const StartCase starts[] = {{allKinds, "1"}, {{}, "1"}, {{}, "1"}};
    for (const StartCase& start : starts) {
        Start(stored);
        EXPECT_EQ(MeasuredKinds(), start.measured);
        // Settled: not even the timing that scales the benchmarks runs.
        EXPECT_EQ(m_timed.empty(), start.measured.empty());
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
            EXPECT_EQ(stored["VImplId_" + std::to_string(kind)], "3");
            EXPECT_EQ(stored["VImplIdCONFIRMED_" + std::to_string(kind)], start.confirmed);
            EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(), "VEC_P4");
        }
    }
    // This test uses the real counter, so the number between the two pieces of text is not fixed
    // and is left unchecked.
    const std::string log = LogText();
    EXPECT_NE(log.find("Raster ops Benchmark completed in "), std::string::npos);
    EXPECT_NE(log.find(" microseconds"), std::string::npos);
}

TEST_F(VectorCFuncsFactoryTest, OnlyTheKindsNotSettledAreMeasured)
{
    // Every kind confirmed on set 3, except the ones each case leaves open.
    struct Case
    {
        const char* label;
        std::map<int32_t, std::pair<const char*, const char*>> open; // kind -> stored id, confirmed
        std::set<int32_t> measured;
    };
    // Three reasons to measure again: no choice yet (-1), a choice not yet confirmed, and a
    // confirmed choice that this processor can't run, here set 11 without AVX2. In each case the
    // other kinds must stay untouched.
    const Case cases[] = {
        {"all settled", {}, {}},
        {"one not measured yet", {{7, {"-1", "0"}}}, {7}},
        {"one unconfirmed, one from another machine", {{2, {"3", "0"}}, {12, {"11", "1"}}}, {2, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeFactory(PresentProcessor(false), 3);
        std::map<std::string, std::string> stored;
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
            const auto open = c.open.find(kind);
            stored["VImplId_" + std::to_string(kind)] = open != c.open.end() ? open->second.first : "3";
            stored["VImplIdCONFIRMED_" + std::to_string(kind)] = open != c.open.end() ? open->second.second : "1";
        }
        Start(stored);
        // The scaling timing of kind 0 runs only when something is measured at all.
        EXPECT_EQ(MeasuredKinds(!c.measured.empty()), c.measured);
        EXPECT_EQ(m_timed.empty(), c.measured.empty());
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
            EXPECT_EQ(stored["VImplId_" + std::to_string(kind)], "3");
    }
}

TEST_F(VectorCFuncsFactoryTest, AStartWaitsOnlyForWhatTheWindowNeeds)
{
    // A first start with a known clock measures nothing before the first screen: the kinds draw with
    // the reference routines until the calibration proper. Without a clock the level is timed with
    // the chosen blending routines, so everything is measured at once; a settled machine measures
    // nothing either way.
    struct Case
    {
        const char* label;
        int64_t megahertz;
        bool settled;
        bool leftForLater;
        const char* setBefore; // every kind's routines once the start's part is done
    };
    const Case cases[] = {
        {"first start, clock known", 2000, false, true, "VEC_NoVec"},
        {"first start, clock unknown", 0, false, false, "VEC_P4"},
        {"settled, clock known", 2000, true, false, "VEC_P4"},
        {"settled, clock unknown", 0, true, false, "VEC_P4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeFactory(PresentProcessor(false), 3);
        m_factory->SetMegahertzReader([&c] { return c.megahertz; });
        std::map<std::string, std::string> stored;
        if (c.settled) {
            for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
                stored["VImplId_" + std::to_string(kind)] = "3";
                stored["VImplIdCONFIRMED_" + std::to_string(kind)] = "1";
            }
        }
        // One settings object serves both halves of the start, so the second half sees what the
        // first half chose. Nothing is saved in between, which is why the confirmations are read
        // from this object and not from the map.
        MemorySettings settings(stored);
        // As the game base does.
        m_factory->InstallReferenceSets();
        EXPECT_EQ(m_factory->StartCalibration(settings), c.leftForLater);
        // The level must be known when the first half ends, whichever way it was found, even if
        // the kinds are still unmeasured.
        EXPECT_NE(m_factory->GetPerformanceLevel(), GFX::TPerformanceLevel::Undetermined);
        EXPECT_EQ(m_timed.empty(), c.leftForLater || c.settled);
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
            EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(), c.setBefore);

        // The calibration proper, after the first screen: each kind measured once, all confirmed.
        m_timed.clear();
        m_factory->Calibrate(settings);
        // When work was left for later, the scaling run is skipped from the count. Otherwise
        // nothing may run at all, so the scaling run is counted too and would show up as kind 0.
        EXPECT_EQ(MeasuredKinds(c.leftForLater).size(), c.leftForLater ? std::size_t(GFX::RasterOpKindCount) : 0u);
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
            EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(), "VEC_P4");
            EXPECT_EQ(settings.Get("VImplIdCONFIRMED_" + std::to_string(kind)), "1");
        }
    }
}

TEST_F(VectorCFuncsFactoryTest, ACloseResultIsConfirmedByASecondShorterMeasurement)
{
    // The reference and the SSE2 set within a few percent of each other; the other code far behind.
    struct Case
    {
        const char* label;
        std::vector<int32_t> winners; // of the first and the second measurement of every kind
        const char* id;
        const char* confirmed;
    };
    // Two measurements that agree confirm the choice. If they disagree, the second winner is
    // stored unconfirmed, so a later start will measure the kind again.
    const Case cases[] = {
        {"both agree", {10, 10}, "10", "1"},
        {"the second disagrees", {10, 0}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& factory = MakeFactory(PresentProcessor(false), 0);
        std::map<int32_t, int> benchmarks;
        std::vector<float> scales;
        factory.SetSetTimer([&](TRasterOpKind kind, int32_t id, const std::function<void()>&) {
            if (id == 0)
                scales.push_back(m_factory->GetBenchmarkScale());
            // Set 0 is timed first in each benchmark, so it raises the count and the other sets
            // read that count less one. In a kind's second measurement set 0 gets round 1 and
            // raises the count to 2, and sets 3 and 10 then get 2 - 1 = 1 as well.
            const int round = id == 0 ? benchmarks[int32_t(kind)]++ : benchmarks[int32_t(kind)] - 1;
            // The timing of kind 0 that scales everything counts as a first round of its own.
            const int32_t winner = c.winners[std::size_t(std::min(std::max(round, 0), 1))];
            if (id == 3)
                return uint64_t(500);
            // 100 against 105 is too close to settle in one go, so a second measurement follows.
            return id == winner ? uint64_t(100) : uint64_t(105);
        });
        factory.SetCalibrationMicroseconds(0);
        std::map<std::string, std::string> stored;
        Start(stored);
        // Kind 0 is left out because its scaling run uses up the first winner. Its two real
        // measurements would both see the second winner and agree.
        for (int32_t kind = 1; kind < GFX::RasterOpKindCount; ++kind) {
            EXPECT_EQ(benchmarks[kind], 2) << "kind " << kind;
            EXPECT_EQ(stored["VImplId_" + std::to_string(kind)], c.id);
            EXPECT_EQ(stored["VImplIdCONFIRMED_" + std::to_string(kind)], c.confirmed);
        }
        // The second measurement is the shorter one.
        ASSERT_GE(scales.size(), 3u);
        // One scale is recorded per benchmark: entry 0 is the scaling run, entry 1 the first
        // measurement of kind 0 and entry 2 its confirming one.
        EXPECT_FLOAT_EQ(scales[2], scales[1] * VectorCFuncsFactory::kConfirmingScaleFactor);
    }
}

TEST_F(VectorCFuncsFactoryTest, StoredChoicesHonouredConfirmedOrCorrected)
{
    // This machine lacks AVX2 and the AMD sets; the benchmark picks set 3 ("VEC_P4").
    struct Case
    {
        const char* label;
        const char* storedId;
        const char* storedConfirmed;
        bool measured;
        const char* id;
        const char* confirmed;
        const char* setName;
    };
    // A stored confirmation counts only if it is exactly "1" and the id is one this processor can
    // run. Otherwise the kind is measured, and set 3 is confirmed only if the store already said 3
    // or held -1 for no choice yet. Any other stored text, such as 5, 42, -7 or "3x", counts as a
    // disagreement and leaves set 3 unconfirmed until another start.
    const Case cases[] = {
        {"not measured yet, a clear winner", "-1", "0", true, "3", "1", "VEC_P4"},
        {"same again", "3", "0", true, "3", "1", "VEC_P4"},
        {"changed choice", "5", "0", true, "3", "0", "VEC_P4"},
        {"confirmed", "5", "1", false, "5", "1", "VEC_P2"},
        {"confirmed reference", "0", "1", false, "0", "1", "VEC_NoVec"},
        {"AVX2 from another machine", "11", "1", true, "3", "0", "VEC_P4"},
        {"3DNow! set from another machine", "7", "1", true, "3", "0", "VEC_P4"},
        {"out of range", "42", "1", true, "3", "0", "VEC_P4"},
        {"negative", "-7", "0", true, "3", "0", "VEC_P4"},
        {"garbage", "abc", "1", true, "3", "0", "VEC_P4"},
        {"trailing garbage", "3x", "1", true, "3", "0", "VEC_P4"},
        {"empty", "", "1", true, "3", "0", "VEC_P4"},
        {"damaged confirmation, same choice", "3", "yes", true, "3", "1", "VEC_P4"},
        {"damaged confirmation, new choice", "5", "yes", true, "3", "0", "VEC_P4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeFactory(PresentProcessor(false), 3);
        std::map<std::string, std::string> stored;
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
            stored["VImplId_" + std::to_string(kind)] = c.storedId;
            stored["VImplIdCONFIRMED_" + std::to_string(kind)] = c.storedConfirmed;
        }
        Start(stored);
        EXPECT_EQ(MeasuredKinds().size(), c.measured ? std::size_t(GFX::RasterOpKindCount) : 0u);
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
            EXPECT_EQ(stored["VImplId_" + std::to_string(kind)], c.id);
            EXPECT_EQ(stored["VImplIdCONFIRMED_" + std::to_string(kind)], c.confirmed);
            EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(), c.setName);
        }
    }
}

TEST_F(VectorCFuncsFactoryTest, EveryKindHasItsOwnObjectAndTheFactoryTakesThemAlong)
{
    auto& factory = MakeFactory(PresentProcessor(false), 10);
    factory.InstallReferenceSets();
    // Collects addresses: two kinds sharing one object would make the set smaller than the number
    // of kinds. Sharing would be wrong because a set carries state such as pixel count and
    // opacity.
    std::set<const GFX::AbstractVectorCFuncsImpl*> objects;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
        const GFX::AbstractVectorCFuncsImpl* impl = GFX::FindRasterOp(static_cast<TRasterOpKind>(kind));
        ASSERT_NE(impl, nullptr);
        EXPECT_STREQ(impl->GetName(), "VEC_NoVec");
        objects.insert(impl);
    }
    EXPECT_EQ(objects.size(), std::size_t(GFX::RasterOpKindCount));

    std::map<std::string, std::string> stored;
    Start(stored);
    // The reference objects have been replaced by now, so their addresses must not be mixed with
    // those of the new ones.
    objects.clear();
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
        const GFX::AbstractVectorCFuncsImpl* impl = GFX::FindRasterOp(static_cast<TRasterOpKind>(kind));
        ASSERT_NE(impl, nullptr);
        EXPECT_STREQ(impl->GetName(), "VEC_SSE2");
        EXPECT_EQ(impl->GetClampTable(), factory.GetClampTable());
        objects.insert(impl);
    }
    EXPECT_EQ(objects.size(), std::size_t(GFX::RasterOpKindCount));

    // The table holds plain pointers to objects that go away with the factory, so its entries must
    // be null afterwards and not dangling.
    m_factory.reset();
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        EXPECT_EQ(GFX::FindRasterOp(static_cast<TRasterOpKind>(kind)), nullptr);
}

TEST_F(VectorCFuncsFactoryTest, RealWorkOfEveryKindRunsOnEverySetOfThisMachine)
{
    auto& factory = MakeFactory(platform::ReadCpuId(), 0);
    // The work runs for real; the times still come from the table, so the choice is fixed.
    factory.SetSetTimer([](TRasterOpKind, int32_t id, const std::function<void()>& work) {
        work();
        // The higher the id, the shorter the time: set 10 reports 990 and set 11 reports 989. The
        // gap is tiny, but a confirming measurement gets the same times and so picks the same set.
        return uint64_t(1000 - id);
    });
    // The smallest scale: one iteration per set and kind.
    factory.SetCalibrationMicroseconds(1);
    std::map<std::string, std::string> stored;
    Start(stored);
    EXPECT_FLOAT_EQ(factory.GetBenchmarkScale(), VectorCFuncsFactory::kMinBenchmarkScale);
    int32_t lastRunnable = 0;
    // Finds the highest id this machine can run, which the times above make the winner for every
    // kind.
    for (int32_t id = 0; id < GFX::VectorCFuncsSetCount; ++id)
        if (factory.IsSetAvailable(id))
            lastRunnable = id;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        EXPECT_STREQ(GFX::GetRasterOp(static_cast<TRasterOpKind>(kind)).GetName(),
                     GFX::GetVectorCFuncsSetName(lastRunnable));
}

TEST_F(VectorCFuncsFactoryTest, CalibrationScalesFromTheFirstTiming)
{
    // Every read of the counter is 5 ms after the one before.
    UseSteppingCounter(5000, 1000000);
    MakeFactory(PresentProcessor(false), 3);
    std::map<std::string, std::string> stored;
    Start(stored);
    // The fake timer doesn't read the counter, so one measured interval is one step of 5000 ticks,
    // or 5000 microseconds at a frequency of one million. The expected scale of 2 is the target
    // time divided by that interval.
    EXPECT_FLOAT_EQ(m_factory->GetBenchmarkScale(), 2.0f);
    EXPECT_NE(LogText().find("Raster ops Benchmark completed in 5000 microseconds\n"), std::string::npos);

    // No counter frequency: no usable timing, the plain scale.
    UseSteppingCounter(10000, std::nullopt);
    MakeFactory(PresentProcessor(false), 3);
    std::map<std::string, std::string> fresh;
    Start(fresh);
    EXPECT_FLOAT_EQ(m_factory->GetBenchmarkScale(), 1.0f);
}

TEST_F(VectorCFuncsFactoryTest, LevelFromTheClock)
{
    struct Case
    {
        int64_t megahertz;
        TPerformanceLevel level;
        const char* line;
    };
    const Case cases[] = {
        {500, TPerformanceLevel::Slow, "MHz: 500 - using SLOW mode\n"},
        {501, TPerformanceLevel::Average, "MHz: 501 - using AVERAGE mode\n"},
        {1300, TPerformanceLevel::Average, "MHz: 1300 - using AVERAGE mode\n"},
        {1301, TPerformanceLevel::Fast, "MHz: 1301 - using FAST mode\n"},
    };
    for (const Case& c : cases) {
        auto& factory = MakeFactory(PresentProcessor(false), 0);
        factory.SetMegahertzReader([&c] { return c.megahertz; });
        EXPECT_EQ(factory.GetPerformanceLevel(), c.level);
        // The log keeps growing over the cases, so the search works only because each case expects
        // a line with a different number.
        EXPECT_NE(LogText().find(c.line), std::string::npos) << c.line;
        // Determined once; a changing clock does not change it.
        factory.SetMegahertzReader([] { return int64_t(100); });
        EXPECT_EQ(factory.GetPerformanceLevel(), c.level);
    }
}

TEST_F(VectorCFuncsFactoryTest, LevelFromTimedBlendingWhenTheClockIsUnknown)
{
    struct Case
    {
        int64_t microsecondsPerInterval; // twenty intervals: ten rounds of two blends
        TPerformanceLevel level;
        const char* total;
        const char* mode;
    };
    // The total is twenty times the step: 20000 gives 400000, just inside the fast limit, 40000
    // gives 800000, just inside the average one, and 50000 goes past both.
    const Case cases[] = {
        {20000, TPerformanceLevel::Fast, "400000", "using FAST mode"},
        {40000, TPerformanceLevel::Average, "800000", "using AVERAGE mode"},
        {50000, TPerformanceLevel::Slow, "1000000", "using SLOW mode"},
    };
    for (const Case& c : cases) {
        const int64_t step = c.microsecondsPerInterval;
        UseSteppingCounter(step, 1000000);
        auto& factory = MakeFactory(PresentProcessor(false), 0);
        // A clock of 0 means unknown and sends the factory to the timed blending.
        factory.SetMegahertzReader([] { return int64_t(0); });
        // Asked before any calibration: the reference set does the blending.
        EXPECT_EQ(factory.DeterminePerformanceLevel(), c.level);
        const std::string log = LogText();
        // The two blending times are logged for a single blend, so both equal one step, while the
        // closing line gives the total of all twenty.
        EXPECT_NE(log.find("Alpha Blending Time: " + std::to_string(step) + "\n"), std::string::npos);
        EXPECT_NE(log.find("Additive Blending Time: " + std::to_string(step) + "\n"), std::string::npos);
        EXPECT_NE(
            log.find(std::string("Blending Benchmark completed in ") + c.total + " Microseconds\n" + c.mode + "\n"),
            std::string::npos)
            << c.total;
    }
}

} // namespace
