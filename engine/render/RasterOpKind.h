#pragma once

#include <cstdint>
#include <memory>

namespace GFX {

class AbstractVectorCFuncsImpl;

// One kind per pixel job of the engine. The number indexes the global per-kind table and is the
// suffix of the settings that remember which routine set serves the kind, so it never changes.
enum class TRasterOpKind : int32_t
{
    Lerp = 0,
    Copy = 1,
    BlendConstant = 2,
    BlendMasked = 3,
    ConvertTo16Bit = 4, // ConvertTo565 and ConvertTo555
    Reserved5 = 5,
    Reserved6 = 6,
    Fill = 7,
    BlendMaskedOpacity = 8,
    AdjustHSV = 9,
    AddPerChannel = 10,
    CrossFadeMasked = 11,
    AddSaturated = 12,
    AddLight = 13,
    Multiply = 14, // the blit mode "hardlight"
    AddSaturatedScaled = 15,
};

constexpr int32_t RasterOpKindCount = 16;

// A short English label for logs and benchmark tables; "?" outside 0 to 15.
const char* GetRasterOpKindLabel(TRasterOpKind kind);

// The global per-kind table: one routine-set object per kind. Callers set the object's pixel count
// and parameters and call one operation per row. Main thread only; two users of one kind at once
// would overwrite each other's parameters.
//
// GetRasterOp throws TGeneralException when the kind has no object yet, so a drawing call before
// the pixel routines are set up fails loudly instead of running through a null pointer.
AbstractVectorCFuncsImpl& GetRasterOp(TRasterOpKind kind);
AbstractVectorCFuncsImpl* FindRasterOp(TRasterOpKind kind);

// Installs the object for a kind and hands back the one it replaces.
std::unique_ptr<AbstractVectorCFuncsImpl> SetRasterOp(TRasterOpKind kind,
                                                      std::unique_ptr<AbstractVectorCFuncsImpl> impl);

// Destroys all sixteen objects (the owner of the pixel routines does this when it goes).
void ClearRasterOps();

} // namespace GFX
