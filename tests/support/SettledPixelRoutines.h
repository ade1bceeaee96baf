#pragma once

// A test host starts like the game on a machine that has chosen its pixel routines before. Every test
// starts with fresh settings, so its host would draw with the reference routines until a measurement after
// its first shown frame, which most tests never reach. The choice recorded is the fastest set this
// processor runs, the one the measurement picks here; the tests of the measurement build their own.
#include <cstdint>
#include <string>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Settings.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/render/VectorCFuncsSets.h"

namespace testsupport {

// keyPath: the settings key the host is made with; the settings folders must be in place already.
inline void SettlePixelRoutines(const std::string& keyPath)
{
    const auto avx2 = static_cast<int32_t>(GFX::TVectorCFuncsSetId::AVX2);
    const int32_t chosen =
        GFX::IsVectorCFuncsSetRunnable(avx2) ? avx2 : static_cast<int32_t>(GFX::TVectorCFuncsSetId::SSE2);
    TMSVCGlobalBlowFish cipher;
    TMyRegistrySettings settings(keyPath);
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
        const std::string id = GFX::VectorCFuncsFactory::IdSettingName(kind);
        const std::string confirmed = GFX::VectorCFuncsFactory::ConfirmedSettingName(kind);
        settings.Register(id, "-1");
        settings.Register(confirmed, "0");
        settings.Set(id, std::to_string(chosen));
        settings.Set(confirmed, "1");
    }
}

} // namespace testsupport
