#pragma once

#include <cstdint>

namespace GFX {

// A routine set: every pixel that the engine blends, copies, converts or tints goes through one of
// these operations, one span (one row) per call. The span length and the parameters live in the
// object and are set by the caller before each call; all pixel memory belongs to the caller.
//
// Pixels are 32 bits, bytes blue, green, red and a fourth byte that carries no colour; 16-bit spans
// are RGB565 or RGB555 words; masks are one weight byte a pixel (0 none, 255 nearly all source).
// Source and destination spans of one call never overlap, except for the in-place operations.
//
// The concrete sets all produce the results of the reference set, except that the sets with an id
// from 1 to 8 also run the per-channel formulas over byte 3 (see VectorCFuncsSets.h).
class AbstractVectorCFuncsImpl
{
public:
    // The tables are shared and belong to whoever built them (see PixelLookupTables.h); they must
    // outlive the object.
    AbstractVectorCFuncsImpl(const uint8_t* clampTable, const uint8_t* attenuationTable);
    virtual ~AbstractVectorCFuncsImpl();

    AbstractVectorCFuncsImpl(const AbstractVectorCFuncsImpl&) = delete;
    AbstractVectorCFuncsImpl& operator=(const AbstractVectorCFuncsImpl&) = delete;

    // A negative count is taken as 0.
    void SetPixelCount(int32_t count) { m_pixelCount = count < 0 ? 0 : count; }
    int32_t GetPixelCount() const { return m_pixelCount; }

    // 0 (all of the second input) to 256 (all of the first). Values outside are brought into that
    // range, so a careless factor can never wrap a colour into a wrong one.
    void SetOpacity(int32_t opacity) { m_opacity = opacity < 0 ? 0 : (opacity > 256 ? 256 : opacity); }
    int32_t GetOpacity() const { return m_opacity; }

    // Offsets of AddPerChannel. Beyond ±255 every result is already 0 or 255, so larger values are
    // cut there; the results are the same and the sums can never overflow.
    void SetChannelOffsets(int32_t red, int32_t green, int32_t blue);
    int32_t GetRedOffset() const { return m_redOffset; }
    int32_t GetGreenOffset() const { return m_greenOffset; }
    int32_t GetBlueOffset() const { return m_blueOffset; }

    // Parameters of AdjustHSV: hue shift in degrees, additions to saturation and value (0 to 1).
    void SetHueShift(uint8_t degrees) { m_hueShift = degrees; }
    void SetSaturationDelta(float delta) { m_saturationDelta = delta; }
    void SetValueDelta(float delta) { m_valueDelta = delta; }
    uint8_t GetHueShift() const { return m_hueShift; }
    float GetSaturationDelta() const { return m_saturationDelta; }
    float GetValueDelta() const { return m_valueDelta; }

    const uint8_t* GetClampTable() const { return m_clampTable; }
    const uint8_t* GetAttenuationTable() const { return m_attenuationTable; }

    // d += ((s - d) * m) >> 8 per colour channel; the shift rounds toward minus infinity.
    virtual void BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask) = 0;
    // As BlendMasked with the weight (m * opacity) >> 8.
    virtual void BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask) = 0;
    // BlendMasked on RGB565 words, widened to 8-bit channels with zeros in the low bits.
    virtual void BlendMasked565(const uint16_t* source, uint16_t* destination, const uint8_t* mask) = 0;
    // BlendMasked with one weight for the whole span.
    virtual void BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha) = 0;
    // The destination becomes the source blended over a plain grey; its old pixels are ignored.
    virtual void BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey) = 0;
    // Blends a plain grey into the destination.
    virtual void BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha) = 0;
    // Darkens the destination the more the brighter the source is, then adds the source (saturating).
    virtual void AddLight(const uint8_t* source, uint8_t* destination) = 0;
    // Mixes two masked images by the opacity and lays the mix over the destination through the
    // equally mixed mask.
    virtual void CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                 const uint8_t* maskA, const uint8_t* maskB) = 0;
    // output = (a * opacity + b * (256 - opacity)) >> 8 per colour channel.
    virtual void Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output) = 0;
    // All four bytes of every pixel.
    virtual void Copy(const uint8_t* source, uint8_t* destination) = 0;
    // d = min(d + ((s * factor) >> 8), 255).
    virtual void AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor) = 0;
    // d = min(d + s, 255).
    virtual void AddSaturated(const uint8_t* source, uint8_t* destination) = 0;
    // d = (s * d) >> 8.
    virtual void Multiply(const uint8_t* source, uint8_t* destination) = 0;
    virtual const char* GetName() const = 0;
    virtual void ConvertTo24(const uint8_t* source, uint8_t* destination) = 0;
    virtual void ConvertTo565(const uint8_t* source, uint16_t* destination) = 0;
    virtual void ConvertTo555(const uint8_t* source, uint16_t* destination) = 0;
    // Every byte of the span, byte 3 included.
    virtual void Fill(uint8_t value, uint8_t* destination) = 0;
    // In place: shifts hue, adds to saturation and value.
    virtual void AdjustHSV(uint8_t* pixels) = 0;
    // In place: adds the channel offsets, clamping to 0..255.
    virtual void AddPerChannel(uint8_t* pixels) = 0;

protected:
    int32_t m_opacity = 0;
    const uint8_t* m_clampTable;
    const uint8_t* m_attenuationTable;
    int32_t m_pixelCount = 0;
    int32_t m_redOffset = 0;
    int32_t m_greenOffset = 0;
    int32_t m_blueOffset = 0;
    float m_saturationDelta = 0.0f;
    float m_valueDelta = 0.0f;
    uint8_t m_hueShift = 0;
};

} // namespace GFX
