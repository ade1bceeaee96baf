#pragma once

#include <string>

#include "engine/resources/AlphaDIBRes.h"

namespace GFX {

// An 8-bit alpha mask, as the surface factory and the transformed alpha resources make them.
class TAlpha8DIBRes : public TAlphaDIBRes
{
public:
    TAlpha8DIBRes() = default;
    TAlpha8DIBRes(const std::string& name, TImageArchive* archive) : TAlphaDIBRes(name, archive) {}
};

} // namespace GFX
