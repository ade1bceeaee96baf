#pragma once

#include "engine/render/VectorCFuncs_NoVec.h"

namespace GFX {

// The reference set's results, byte for byte, four pixels at a time with SSE2 (every x86-64
// processor has it). Row tails and the operations without a vector form run the reference code.
class VectorCFuncs_SSE2 : public VectorCFuncs_NoVec
{
public:
    VectorCFuncs_SSE2(const uint8_t* clampTable, const uint8_t* attenuationTable);

    const char* GetName() const override;

#if defined(__x86_64__)
    void BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask) override;
    void BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask) override;
    void BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha) override;
    void BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey) override;
    void BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha) override;
    void AddLight(const uint8_t* source, uint8_t* destination) override;
    void CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination, const uint8_t* maskA,
                         const uint8_t* maskB) override;
    void Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output) override;
    void AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor) override;
    void AddSaturated(const uint8_t* source, uint8_t* destination) override;
    void Multiply(const uint8_t* source, uint8_t* destination) override;
    void ConvertTo565(const uint8_t* source, uint16_t* destination) override;
    void ConvertTo555(const uint8_t* source, uint16_t* destination) override;
    void Fill(uint8_t value, uint8_t* destination) override;
    void AdjustHSV(uint8_t* pixels) override;
    void AddPerChannel(uint8_t* pixels) override;
#endif
};

} // namespace GFX
