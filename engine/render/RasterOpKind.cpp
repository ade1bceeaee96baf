/*
 * Keeps one owned routine object per raster-operation kind in an array shared by the functions
 * below. Kinds are checked against the table's range before they index it. Lookups hand out
 * non-owning pointers or references, which stop being valid once the slot is replaced or cleared.
 */
#include "engine/render/RasterOpKind.h"

#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"

#include <array>
#include <string>

namespace GFX {

namespace {
std::array<std::unique_ptr<AbstractVectorCFuncsImpl>, RasterOpKindCount> g_rasterOps;

bool IsValidKind(TRasterOpKind kind)
{
    // The enum has a fixed underlying type and can hold any 32-bit number, negative ones included,
    // so both ends are tested.
    const auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < RasterOpKindCount;
}
} // namespace

const char* GetRasterOpKindLabel(TRasterOpKind kind)
{
    // The order must follow the enum's numbers, since the kind is used directly as the index.
    static constexpr const char* labels[RasterOpKindCount] = {
        "Lerp",         "Copy",     "BlendConstant",      "BlendMasked",       "ConvertTo16Bit", "Reserved5",
        "Reserved6",    "Fill",     "BlendMaskedOpacity", "AdjustHSV",         "AddPerChannel",  "CrossFadeMasked",
        "AddSaturated", "AddLight", "Multiply",           "AddSaturatedScaled"};
    return IsValidKind(kind) ? labels[static_cast<int32_t>(kind)] : "?";
}

AbstractVectorCFuncsImpl* FindRasterOp(TRasterOpKind kind)
{
    return IsValidKind(kind) ? g_rasterOps[static_cast<std::size_t>(kind)].get() : nullptr;
}

AbstractVectorCFuncsImpl& GetRasterOp(TRasterOpKind kind)
{
    AbstractVectorCFuncsImpl* impl = FindRasterOp(kind);
    if (impl == nullptr)
        throw TGeneralException("No pixel routines for raster-operation kind " +
                                std::to_string(static_cast<int32_t>(kind)));
    return *impl;
}

std::unique_ptr<AbstractVectorCFuncsImpl> SetRasterOp(TRasterOpKind kind,
                                                      std::unique_ptr<AbstractVectorCFuncsImpl> impl)
{
    if (!IsValidKind(kind))
        throw TGeneralException("Raster-operation kind out of range: " + std::to_string(static_cast<int32_t>(kind)));
    // After the swap impl holds the previous object, which passes to the caller instead of being
    // destroyed here. Passing null empties the slot.
    std::swap(g_rasterOps[static_cast<std::size_t>(kind)], impl);
    return impl;
}

void ClearRasterOps()
{
    for (auto& entry : g_rasterOps)
        entry.reset();
}

} // namespace GFX
