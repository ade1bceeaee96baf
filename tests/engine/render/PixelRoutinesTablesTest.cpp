/*
 * Checks fixed facts about the pixel routine sets that the random comparisons rely on: the
 * contents of the two lookup tables, the id, name and byte-3 flag of the sets, which of them the
 * processor can run, and how setters limit their arguments. Sets are created from the pointers of
 * a local `TPixelLookupTables`, which must outlive them. The last test works on a table of sets
 * shared through free functions, so it empties that table before and after use.
 */
#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"

#include <gtest/gtest.h>

#include <string>

using GFX::TRasterOpKind;

namespace {

TEST(PixelRoutinesTables, ClampTable)
{
    const GFX::TPixelLookupTables tables;
    for (std::size_t i = 0; i < GFX::ClampTableSize; ++i) {
        // The sum of two bytes is at most 510, so it lands in the part that saturates: 200 + 100
        // reads entry 300, which holds 255. Entries from 512 on must be 0.
        const int expected = i < 256 ? int(i) : (i < 512 ? 255 : 0);
        ASSERT_EQ(tables.clamp[i], expected) << "entry " << i;
    }
}

TEST(PixelRoutinesTables, AttenuationTable)
{
    struct Case
    {
        std::size_t index;
        int value;
    };
    // The largest sum of three colour bytes is 765, and the table goes on past it with the same
    // value. Entry 0 is 0 while entry 1 is 250, so the falling order holds only from entry 1 on,
    // and the loop below starts by comparing entry 2 with entry 1.
    const Case cases[] = {{0, 0},     {1, 250},   {2, 248},   {4, 245},   {9, 240},   {25, 230},  {30, 227},
                          {100, 204}, {255, 174}, {400, 153}, {510, 140}, {625, 128}, {765, 114}, {767, 114}};
    const GFX::TPixelLookupTables tables;
    for (const Case& c : cases)
        EXPECT_EQ(tables.attenuation[c.index], c.value) << "entry " << c.index;
    // The darkening grows with the brightness of the light.
    for (std::size_t i = 2; i < GFX::AttenuationTableSize; ++i)
        EXPECT_LE(tables.attenuation[i], tables.attenuation[i - 1]) << "entry " << i;
}

TEST(PixelRoutinesTables, SetIdsAndNames)
{
    struct Case
    {
        int32_t id;
        const char* name;
        bool writesByte3;
    };
    // The last column decides how the random tests compare: where it is true, they clear byte 3 of
    // the pixels first.
    const Case cases[] = {
        {0, "VEC_NoVec", false}, {1, "VEC_K6_2", true},     {2, "VEC_K6", true},     {3, "VEC_P4", true},
        {4, "VEC_P3", true},     {5, "VEC_P2", true},       {6, "VEC_PMMX", true},   {7, "VEC_ATHLON", true},
        {8, "VEC_PPRO", true},   {9, "VEC_PENTIUM", false}, {10, "VEC_SSE2", false}, {11, "VEC_AVX2", false},
    };
    const GFX::TPixelLookupTables tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(GFX::GetVectorCFuncsSetName(c.id), c.name);
        EXPECT_EQ(GFX::VectorCFuncsSetWritesByte3(c.id), c.writesByte3);
        auto set = GFX::CreateVectorCFuncsSet(c.id, tables.clamp.data(), tables.attenuation.data());
        // Name and flag are known even for a set the processor cannot run, but creating it gives
        // null, so the getters below must be skipped.
        if (!GFX::IsVectorCFuncsSetRunnable(c.id)) {
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->GetName(), c.name);
        // Addresses are compared, not contents: the set keeps the pointers it was given.
        EXPECT_EQ(set->GetClampTable(), tables.clamp.data());
        EXPECT_EQ(set->GetAttenuationTable(), tables.attenuation.data());
        EXPECT_EQ(set->GetPixelCount(), 0);
        EXPECT_EQ(set->GetOpacity(), 0);
        EXPECT_EQ(set->GetRedOffset() | set->GetGreenOffset() | set->GetBlueOffset(), 0);
        EXPECT_EQ(set->GetHueShift(), 0);
        EXPECT_EQ(set->GetSaturationDelta(), 0.0f);
        EXPECT_EQ(set->GetValueDelta(), 0.0f);
    }
    for (const int32_t id : {-1, 12, 1000}) {
        EXPECT_EQ(GFX::GetVectorCFuncsSetName(id), nullptr);
        EXPECT_FALSE(GFX::IsVectorCFuncsSetRunnable(id));
        EXPECT_EQ(GFX::CreateVectorCFuncsSet(id, tables.clamp.data(), tables.attenuation.data()), nullptr);
    }
}

TEST(PixelRoutinesTables, VectorSetsFollowTheProcessor)
{
#if defined(__x86_64__)
    // SSE2 belongs to the x86-64 baseline, while AVX2 is optional and has to be asked of the
    // processor at run time.
    EXPECT_TRUE(GFX::IsVectorCFuncsSetRunnable(10));
    EXPECT_EQ(GFX::IsVectorCFuncsSetRunnable(11), bool(__builtin_cpu_supports("avx2")));
#else
    EXPECT_FALSE(GFX::IsVectorCFuncsSetRunnable(10));
    EXPECT_FALSE(GFX::IsVectorCFuncsSetRunnable(11));
#endif
    for (int32_t id = 0; id < 10; ++id)
        EXPECT_TRUE(GFX::IsVectorCFuncsSetRunnable(id)) << id;
}

TEST(PixelRoutinesTables, ParametersAreKeptInRange)
{
    const GFX::TPixelLookupTables tables;
    auto set = GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data());
    struct Case
    {
        int32_t given;
        int32_t opacity;
        int32_t offset;
        int32_t count;
    };
    // One given value goes through three different limits: opacity 0 to 256, offsets -255 to 255,
    // count from 0 with no upper limit. So 257 becomes 256, 255 and 257, and -300 becomes 0, -255
    // and 0.
    const Case cases[] = {{0, 0, 0, 0},
                          {256, 256, 255, 256},
                          {257, 256, 255, 257},
                          {-1, 0, -1, 0},
                          {-300, 0, -255, 0},
                          {2147483647, 256, 255, 2147483647},
                          {-2147483647 - 1, 0, -255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        set->SetOpacity(c.given);
        set->SetChannelOffsets(c.given, c.given, c.given);
        set->SetPixelCount(c.given);
        EXPECT_EQ(set->GetOpacity(), c.opacity);
        EXPECT_EQ(set->GetRedOffset(), c.offset);
        EXPECT_EQ(set->GetGreenOffset(), c.offset);
        EXPECT_EQ(set->GetBlueOffset(), c.offset);
        EXPECT_EQ(set->GetPixelCount(), c.count);
    }
}

TEST(PixelRoutinesTables, PerKindTable)
{
    const GFX::TPixelLookupTables tables;
    GFX::ClearRasterOps();
    EXPECT_EQ(GFX::FindRasterOp(TRasterOpKind::BlendMasked), nullptr);
    // For an empty entry `FindRasterOp` returns null, while `GetRasterOp`, which hands out a
    // reference, throws; the message carries the kind's number.
    try {
        GFX::GetRasterOp(TRasterOpKind::BlendMasked);
        FAIL() << "an empty entry was handed out";
    } catch (const TGeneralException& e) {
        EXPECT_EQ(e.GetMessage(), "No pixel routines for raster-operation kind 3");
    }

    // Each kind gets its own object, so parameters set for one kind never reach another.
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        EXPECT_EQ(GFX::SetRasterOp(TRasterOpKind(kind),
                                   GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data())),
                  nullptr);
    GFX::GetRasterOp(TRasterOpKind::Lerp).SetOpacity(202);
    EXPECT_EQ(GFX::GetRasterOp(TRasterOpKind::CrossFadeMasked).GetOpacity(), 0);

    auto sse2 = GFX::CreateVectorCFuncsSet(10, tables.clamp.data(), tables.attenuation.data());
    // Taken before the move, which leaves `sse2` empty; it is null where the processor cannot run
    // the set.
    GFX::AbstractVectorCFuncsImpl* chosen = sse2.get();
    if (chosen != nullptr) {
        auto previous = GFX::SetRasterOp(TRasterOpKind::AddSaturated, std::move(sse2));
        ASSERT_NE(previous, nullptr);
        EXPECT_STREQ(previous->GetName(), "VEC_NoVec");
        EXPECT_EQ(&GFX::GetRasterOp(TRasterOpKind::AddSaturated), chosen);
    }

    EXPECT_THROW(GFX::SetRasterOp(TRasterOpKind(16), nullptr), TGeneralException);
    EXPECT_EQ(GFX::FindRasterOp(TRasterOpKind(-1)), nullptr);
    EXPECT_STREQ(GFX::GetRasterOpKindLabel(TRasterOpKind::AddSaturatedScaled), "AddSaturatedScaled");
    EXPECT_STREQ(GFX::GetRasterOpKindLabel(TRasterOpKind(16)), "?");

    // The stored sets point into the local `tables`, so they must go before it is destroyed.
    GFX::ClearRasterOps();
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        EXPECT_EQ(GFX::FindRasterOp(TRasterOpKind(kind)), nullptr);
}

} // namespace
