#include "engine/menus/ScreenDepth.h"

namespace GFX {

namespace {
// Main thread only, like every menu state.
int32_t g_screenDepth = kInitialScreenDepth;
} // namespace

int32_t GetScreenDepth()
{
    return g_screenDepth;
}

void LowerScreenDepth()
{
    --g_screenDepth;
}

void RaiseScreenDepth()
{
    ++g_screenDepth;
}

void ResetScreenDepth()
{
    g_screenDepth = kInitialScreenDepth;
}

} // namespace GFX
