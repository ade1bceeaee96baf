/*
 * Declares one class template that stands for ten scalar routine sets, with the set id as its only
 * parameter. The id feeds two things: the compile-time WritesByte3 flag and the name that GetName
 * returns. Constructors are inherited from the abstract base, as is the state the overrides read,
 * such as the pixel count. The aliases give each set an ordinary class name, and the NoVec one is
 * also the base class of the SSE2 set.
 */
#pragma once

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/VectorCFuncsSets.h"

namespace GFX {

// The scalar routine sets: the reference (NoVec) and the nine sets named after old processors,
// which share its code and differ from it only in whether byte 3 takes part in the per-channel
// formulas (see VectorCFuncsSets.h).
template <TVectorCFuncsSetId Id> class TScalarVectorCFuncs : public AbstractVectorCFuncsImpl
{
public:
    // False for NoVec and PENTIUM, true for the other eight: K6 gives true && true, while PENTIUM
    // fails the second test. PENTIUM therefore behaves exactly like NoVec and differs only in its
    // name.
    static constexpr bool WritesByte3 = Id != TVectorCFuncsSetId::NoVec && Id != TVectorCFuncsSetId::PENTIUM;

    using AbstractVectorCFuncsImpl::AbstractVectorCFuncsImpl;

    void BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask) override;
    void BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask) override;
    // Source and destination count in 16-bit pixels, but the mask is still made of bytes.
    void BlendMasked565(const uint16_t* source, uint16_t* destination, const uint8_t* mask) override;
    void BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha) override;
    void BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey) override;
    void BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha) override;
    void AddLight(const uint8_t* source, uint8_t* destination) override;
    void CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination, const uint8_t* maskA,
                         const uint8_t* maskB) override;
    void Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output) override;
    void Copy(const uint8_t* source, uint8_t* destination) override;
    void AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor) override;
    void AddSaturated(const uint8_t* source, uint8_t* destination) override;
    void Multiply(const uint8_t* source, uint8_t* destination) override;
    const char* GetName() const override;
    void ConvertTo24(const uint8_t* source, uint8_t* destination) override;
    void ConvertTo565(const uint8_t* source, uint16_t* destination) override;
    void ConvertTo555(const uint8_t* source, uint16_t* destination) override;
    // Takes a single byte value rather than a pixel, so the channels of a pixel cannot be given
    // different values.
    void Fill(uint8_t value, uint8_t* destination) override;
    // The hue, saturation and value changes are not parameters; they are members that have to be
    // set beforehand.
    void AdjustHSV(uint8_t* pixels) override;
    void AddPerChannel(uint8_t* pixels) override;
};

using VectorCFuncs_NoVec = TScalarVectorCFuncs<TVectorCFuncsSetId::NoVec>;
using VectorCFuncs_K6_2 = TScalarVectorCFuncs<TVectorCFuncsSetId::K6_2>;
using VectorCFuncs_K6 = TScalarVectorCFuncs<TVectorCFuncsSetId::K6>;
using VectorCFuncs_P4 = TScalarVectorCFuncs<TVectorCFuncsSetId::P4>;
using VectorCFuncs_P3 = TScalarVectorCFuncs<TVectorCFuncsSetId::P3>;
using VectorCFuncs_P2 = TScalarVectorCFuncs<TVectorCFuncsSetId::P2>;
using VectorCFuncs_PMMX = TScalarVectorCFuncs<TVectorCFuncsSetId::PMMX>;
using VectorCFuncs_ATHLON = TScalarVectorCFuncs<TVectorCFuncsSetId::ATHLON>;
using VectorCFuncs_PPRO = TScalarVectorCFuncs<TVectorCFuncsSetId::PPRO>;
using VectorCFuncs_PENTIUM = TScalarVectorCFuncs<TVectorCFuncsSetId::PENTIUM>;

// These declarations stop each including source file from instantiating the classes itself and
// point it to the one copy in VectorCFuncs_NoVec.cpp. A new set needs a line here, its counterpart
// there and an alias above.
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::NoVec>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::K6_2>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::K6>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::P4>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::P3>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::P2>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::PMMX>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::ATHLON>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::PPRO>;
extern template class TScalarVectorCFuncs<TVectorCFuncsSetId::PENTIUM>;

} // namespace GFX
