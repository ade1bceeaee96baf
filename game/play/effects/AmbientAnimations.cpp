/*
 * Starts the wall's animations by queueing an animator on each screen element found by its tag.
 * Play decides whether anything moves and hands PlayEntry either one drawn index or every index in
 * turn; PlayEntry turns an index into element names, durations and repeat modes. The class keeps
 * no state of its own, but its choices come from the shared random table, so the number and order
 * of draws here affect what later callers draw.
 */
#include "game/play/effects/AmbientAnimations.h"

#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/host/GameBase.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/model/Board.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

constexpr const char* kPresenceTag = "augengluehen-wasserspeier";

// The animation of the name on the element of the same tag; a screen without it stays as it is.
void Animate(GFX::TCompositeBlitter& screen, const char* name, int32_t milliseconds, int32_t mode, int32_t count)
{
    GFX::TBlitter* element = screen.FindByTag(name);
    if (element == nullptr)
        return;
    element->QueueAnimator(std::make_unique<GFX::TDynamicBlitAnimator>(
        name, std::make_unique<GFX::TLinearTIF>(milliseconds, mode, count)));
}

// A butterfly beats its wings once or twice, fast or slow.
void Flutter(GFX::TCompositeBlitter& screen, const char* name)
{
    // The cast to unsigned keeps the remainder from going negative. The count is the passes after
    // the first, so 0 gives one beat and 1 gives two. It is drawn before the duration; swapping
    // the two draws would change the outcome of the same random sequence.
    const int32_t count = int32_t(uint32_t(DrawRandomNumber()) % 2);
    // Ranges from 150 to 599 ms: a draw of 1000 gives 1000 % 450 = 100, so 250 ms.
    const int32_t milliseconds = int32_t(uint32_t(DrawRandomNumber()) % 450) + 150;
    Animate(screen, name, milliseconds, GFX::RepeatMode::RepeatBackForth, count);
}

} // namespace

void TAmbientAnimations::Play(GFX::TCompositeBlitter& screen, bool randomChoice)
{
    // A slow machine keeps the wall still, also when a trap goes off.
    if (GFX::TGameBase* host = GetScreenHost();
        host != nullptr && host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow)
        return;
    // This one element stands for the whole decoration: without it none of the entries play, even
    // if other tagged elements are present.
    if (screen.FindByTag(kPresenceTag) == nullptr)
        return;
    if (randomChoice) {
        // The remainder by 7 gives 0 to 6, which keeps kLightning (7) out of the draw; this relies
        // on the lightning being the last entry.
        PlayEntry(screen, int32_t(uint32_t(DrawRandomNumber()) % (kEntries - 1)));
        return;
    }
    for (int32_t entry = 0; entry < kEntries; ++entry)
        PlayEntry(screen, entry);
}

void TAmbientAnimations::PlayEntry(GFX::TCompositeBlitter& screen, int32_t entry)
{
    switch (entry) {
    case 0:
        Animate(screen, "zunge", 1250, GFX::RepeatMode::RepeatBackForth, 0);
        break;
    case 1:
        Flutter(screen, "schmetterling3");
        break;
    case 2:
        Animate(screen, "kiefer", 750, GFX::RepeatMode::RepeatBackForth, 0);
        break;
    case 3:
        Animate(screen, "zaehne", 1200, GFX::RepeatMode::RepeatAscending, 0);
        Animate(screen, "augengluehen-zaehnemann", 1200, GFX::RepeatMode::PlayOnce, 0);
        break;
    case 4:
        Animate(screen, kPresenceTag, 850, GFX::RepeatMode::PlayOnce, 0);
        break;
    case 5:
        Flutter(screen, "schmetterling1");
        break;
    case 6:
        Flutter(screen, "schmetterling2");
        break;
    case kLightning:
        Animate(screen, "blitze", 530, GFX::RepeatMode::RepeatAscending, 1);
        break;
    default:
        break;
    }
}

int32_t TAmbientAnimations::NextWaitMs()
{
    // Gives 4000 to 6999 ms: a draw of 7500 leaves 1500, so the wait is 5500 ms.
    return int32_t(uint32_t(DrawRandomNumber()) % kWaitSpreadMs) + kWaitMs;
}

} // namespace NoNo
