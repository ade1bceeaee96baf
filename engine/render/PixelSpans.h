#pragma once

#include <cstdint>

// The scalar arithmetic of every pixel routine, one span per call. The reference routine set is
// built from these, and the vector sets finish every row tail with them, so a tail always gives the
// reference bytes. `WritesByte3` selects the variant that runs the per-channel formula over byte 3
// as well; without it byte 3 of a destination keeps its value.
namespace GFX::PixelSpans {

template <bool WritesByte3>
void BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask, int32_t count);
template <bool WritesByte3>
void BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask, int32_t opacity,
                        int32_t count);
template <bool WritesByte3>
void BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha, int32_t count);
template <bool WritesByte3>
void BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey, int32_t count);
template <bool WritesByte3> void BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha, int32_t count);
template <bool WritesByte3>
void CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination, const uint8_t* maskA,
                     const uint8_t* maskB, int32_t opacity, int32_t count);
template <bool WritesByte3>
void Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output, int32_t opacity, int32_t count);
template <bool WritesByte3>
void AddSaturatedScaled(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, uint8_t factor,
                        int32_t count);
template <bool WritesByte3>
void AddSaturated(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, int32_t count);
template <bool WritesByte3> void Multiply(const uint8_t* source, uint8_t* destination, int32_t count);

// The same in every set.
void BlendMasked565(const uint16_t* source, uint16_t* destination, const uint8_t* mask, int32_t count);
void AddLight(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, const uint8_t* attenuationTable,
              int32_t count);
void Copy(const uint8_t* source, uint8_t* destination, int32_t count);
void ConvertTo24(const uint8_t* source, uint8_t* destination, int32_t count);
void ConvertTo565(const uint8_t* source, uint16_t* destination, int32_t count);
void ConvertTo555(const uint8_t* source, uint16_t* destination, int32_t count);
void Fill(uint8_t value, uint8_t* destination, int32_t count);
void AdjustHSV(uint8_t* pixels, uint8_t hueShift, float saturationDelta, float valueDelta, int32_t count);
void AddPerChannel(uint8_t* pixels, int32_t redOffset, int32_t greenOffset, int32_t blueOffset, int32_t count);

} // namespace GFX::PixelSpans
