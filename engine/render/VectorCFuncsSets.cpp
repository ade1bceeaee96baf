/*
 * Answers questions about routine sets by id and creates them. The id is also the index into a
 * table of names and a table of factory functions, so both tables follow the order of
 * TVectorCFuncsSetId. CreateVectorCFuncsSet asks IsVectorCFuncsSetRunnable first, which turns away
 * ids out of range as well as vector sets this processor lacks, so the factory table is read with
 * a valid index.
 */
#include "engine/render/VectorCFuncsSets.h"

#include "engine/render/VectorCFuncs_AVX2.h"
#include "engine/render/VectorCFuncs_NoVec.h"
#include "engine/render/VectorCFuncs_SSE2.h"

namespace GFX {

namespace {
// Indexed by set id: a name moved here would be reported for another set.
constexpr const char* SetNames[VectorCFuncsSetCount] = {"VEC_NoVec", "VEC_K6_2",    "VEC_K6",   "VEC_P4",
                                                        "VEC_P3",    "VEC_P2",      "VEC_PMMX", "VEC_ATHLON",
                                                        "VEC_PPRO",  "VEC_PENTIUM", "VEC_SSE2", "VEC_AVX2"};

bool IsValidId(int32_t id)
{
    return id >= 0 && id < VectorCFuncsSetCount;
}

template <class Set>
std::unique_ptr<AbstractVectorCFuncsImpl> Make(const uint8_t* clampTable, const uint8_t* attenuationTable)
{
    return std::make_unique<Set>(clampTable, attenuationTable);
}
} // namespace

const char* GetVectorCFuncsSetName(int32_t id)
{
    return IsValidId(id) ? SetNames[id] : nullptr;
}

bool VectorCFuncsSetWritesByte3(int32_t id)
{
    // Relies on K6_2 to PPRO being consecutive ids; PENTIUM (9) falls just outside the range.
    return id >= static_cast<int32_t>(TVectorCFuncsSetId::K6_2) && id <= static_cast<int32_t>(TVectorCFuncsSetId::PPRO);
}

int32_t GetVectorCFuncsSetCodeFamily(int32_t id)
{
    // For example 9 gives 0, 5 gives 1 and 10 gives 10.
    if (id == static_cast<int32_t>(TVectorCFuncsSetId::PENTIUM))
        return static_cast<int32_t>(TVectorCFuncsSetId::NoVec);
    if (VectorCFuncsSetWritesByte3(id))
        return static_cast<int32_t>(TVectorCFuncsSetId::K6_2);
    return id;
}

bool IsVectorCFuncsSetRunnable(int32_t id)
{
    switch (static_cast<TVectorCFuncsSetId>(id)) {
    case TVectorCFuncsSetId::SSE2:
#if defined(__x86_64__)
        // SSE2 belongs to the x86-64 baseline, so there is nothing to ask the processor.
        return true;
#else
        return false;
#endif
    case TVectorCFuncsSetId::AVX2:
#if defined(__x86_64__)
        // Also false when the operating system does not save the wide registers.
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    default:
        // Ids that match no enumerator, negative ones included, also arrive here and are refused.
        return IsValidId(id);
    }
}

std::unique_ptr<AbstractVectorCFuncsImpl> CreateVectorCFuncsSet(int32_t id, const uint8_t* clampTable,
                                                                const uint8_t* attenuationTable)
{
    if (!IsVectorCFuncsSetRunnable(id))
        return nullptr;
    using Factory = std::unique_ptr<AbstractVectorCFuncsImpl> (*)(const uint8_t*, const uint8_t*);
    static constexpr Factory factories[VectorCFuncsSetCount] = {
        &Make<VectorCFuncs_NoVec>, &Make<VectorCFuncs_K6_2>,    &Make<VectorCFuncs_K6>,   &Make<VectorCFuncs_P4>,
        &Make<VectorCFuncs_P3>,    &Make<VectorCFuncs_P2>,      &Make<VectorCFuncs_PMMX>, &Make<VectorCFuncs_ATHLON>,
        &Make<VectorCFuncs_PPRO>,  &Make<VectorCFuncs_PENTIUM>, &Make<VectorCFuncs_SSE2>, &Make<VectorCFuncs_AVX2>};
    return factories[id](clampTable, attenuationTable);
}

} // namespace GFX
