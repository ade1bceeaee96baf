#pragma once

#include <functional>
#include <memory>

#include "engine/render/CompositeBlitter.h"

namespace GFX {

// The composite of the blitter self-test: a plain composite under its own class name.
class TUnitTestCompositeBlitter : public TCompositeBlitter
{
public:
    using TCompositeBlitter::TCompositeBlitter;

    const char* GetClassName() const override { return "TUnitTestCompositeBlitter"; }
};

// Builds a fixed tree of unit-test composites and dummy blitters on standing motors, advances it
// to the frame clock and deletes it. The observer, when given, sees every element of the advanced
// tree (root first, then each composite's children in their order) before the tree goes.
void TestCompositeBlitters(const std::function<void(TBlitter&)>& observe = {});

} // namespace GFX
