/*
 * Binds the scalar span routines in PixelSpans to the virtual methods of the routine sets. A call
 * supplies the pixel pointers and perhaps a constant, while the run length, opacity, tables and
 * colour adjustments are read from members of the object, so these must be set before the call.
 * WritesByte3 goes to many of the routines as a template argument, which settles the treatment of
 * byte 3 at compile time. The template bodies live here and not in the header, so the explicit
 * instantiations at the end are what the rest of the program links against.
 */
#include "engine/render/VectorCFuncs_NoVec.h"

#include "engine/render/PixelSpans.h"

namespace GFX {

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    PixelSpans::BlendMasked<WritesByte3>(source, destination, mask, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    // One opacity from the object serves the whole run, while the mask comes with the call; a
    // caller that changes opacity between runs has to update the object first.
    PixelSpans::BlendMaskedOpacity<WritesByte3>(source, destination, mask, m_opacity, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendMasked565(const uint16_t* source, uint16_t* destination, const uint8_t* mask)
{
    // Pixels are 16-bit values here, so there is no byte 3 to decide about and the ten sets run
    // identical code.
    PixelSpans::BlendMasked565(source, destination, mask, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    PixelSpans::BlendConstant<WritesByte3>(source, destination, alpha, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey)
{
    PixelSpans::BlendOverGrey<WritesByte3>(source, destination, alpha, grey, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha)
{
    // The grey level stands in for a source row, which leaves destination as the only pixel
    // pointer.
    PixelSpans::BlendGreyInto<WritesByte3>(grey, destination, alpha, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::AddLight(const uint8_t* source, uint8_t* destination)
{
    // Without a WritesByte3 argument the result cannot depend on the set id. Both lookup tables
    // are object state.
    PixelSpans::AddLight(source, destination, m_clampTable, m_attenuationTable, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                              const uint8_t* maskA, const uint8_t* maskB)
{
    // Each source has its own mask, but the two share the single m_opacity.
    PixelSpans::CrossFadeMasked<WritesByte3>(sourceA, sourceB, destination, maskA, maskB, m_opacity, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output)
{
    PixelSpans::Lerp<WritesByte3>(sourceA, sourceB, output, m_opacity, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::Copy(const uint8_t* source, uint8_t* destination)
{
    PixelSpans::Copy(source, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    PixelSpans::AddSaturatedScaled<WritesByte3>(source, destination, m_clampTable, factor, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::AddSaturated(const uint8_t* source, uint8_t* destination)
{
    PixelSpans::AddSaturated<WritesByte3>(source, destination, m_clampTable, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::Multiply(const uint8_t* source, uint8_t* destination)
{
    PixelSpans::Multiply<WritesByte3>(source, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id> const char* TScalarVectorCFuncs<Id>::GetName() const
{
    // The name follows from the template argument, so a class derived from one of these sets
    // reports its base's name unless it overrides this method, as VectorCFuncs_SSE2 does.
    return GetVectorCFuncsSetName(static_cast<int32_t>(Id));
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::ConvertTo24(const uint8_t* source, uint8_t* destination)
{
    PixelSpans::ConvertTo24(source, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::ConvertTo565(const uint8_t* source, uint16_t* destination)
{
    PixelSpans::ConvertTo565(source, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id>
void TScalarVectorCFuncs<Id>::ConvertTo555(const uint8_t* source, uint16_t* destination)
{
    PixelSpans::ConvertTo555(source, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::Fill(uint8_t value, uint8_t* destination)
{
    PixelSpans::Fill(value, destination, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::AdjustHSV(uint8_t* pixels)
{
    // Works in place: the same buffer is read and written, with the three adjustments taken from
    // the object.
    PixelSpans::AdjustHSV(pixels, m_hueShift, m_saturationDelta, m_valueDelta, m_pixelCount);
}

template <TVectorCFuncsSetId Id> void TScalarVectorCFuncs<Id>::AddPerChannel(uint8_t* pixels)
{
    PixelSpans::AddPerChannel(pixels, m_redOffset, m_greenOffset, m_blueOffset, m_pixelCount);
}

// Each of these lines emits the complete class, virtual table included, for one id. An id declared
// extern in the header but left out here would still compile in its users and then fail at link
// time.
template class TScalarVectorCFuncs<TVectorCFuncsSetId::NoVec>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::K6_2>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::K6>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::P4>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::P3>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::P2>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::PMMX>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::ATHLON>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::PPRO>;
template class TScalarVectorCFuncs<TVectorCFuncsSetId::PENTIUM>;

} // namespace GFX
