#pragma once

#include <cstdint>
#include <memory>

namespace GFX {

class AbstractVectorCFuncsImpl;

// Every routine set has an id under which it is created and under which a choice is stored in the
// settings, so the numbers never change.
//
// 0 is the reference. 1 to 9 are the sets named after old processors: scalar code with the
// reference's arithmetic, of which 1 to 8 also run the per-channel blends over byte 3 (a byte that
// carries no colour). 10 and 11 are vector sets for present processors; they give exactly the
// reference's bytes, byte 3 included, and are created only where the processor has their
// instructions. Every set offers every operation; a vector set finishes each row tail, and the
// operations it does not speed up, with the reference code.
enum class TVectorCFuncsSetId : int32_t
{
    NoVec = 0,
    K6_2 = 1,
    K6 = 2,
    P4 = 3,
    P3 = 4,
    P2 = 5,
    PMMX = 6,
    ATHLON = 7,
    PPRO = 8,
    PENTIUM = 9,
    SSE2 = 10,
    AVX2 = 11,
};

constexpr int32_t VectorCFuncsSetCount = 12;

// "VEC_NoVec", "VEC_K6_2", … ; null for an id outside 0 to 11.
const char* GetVectorCFuncsSetName(int32_t id);

// Whether the set also blends, adds or multiplies byte 3 in the per-channel operations.
bool VectorCFuncsSetWritesByte3(int32_t id);

// The lowest id of the sets that run exactly the same code as this one (0 and 9 share the
// reference's code, 1 to 8 the code that includes byte 3): timing one of them times them all.
int32_t GetVectorCFuncsSetCodeFamily(int32_t id);

// Whether this processor can run the set's code: the vector sets ask the processor for their
// instructions; the scalar sets run anywhere (whoever offers them may apply tests of its own).
bool IsVectorCFuncsSetRunnable(int32_t id);

// A new set with the given tables and every parameter zero, or null when the id is outside 0 to 11
// or the processor cannot run the set.
std::unique_ptr<AbstractVectorCFuncsImpl> CreateVectorCFuncsSet(int32_t id, const uint8_t* clampTable,
                                                                const uint8_t* attenuationTable);

} // namespace GFX
