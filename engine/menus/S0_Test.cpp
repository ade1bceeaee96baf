/*
 * Drives a test screen from typed characters: OnChar changes the value of one LCD display or
 * starts a fade on three blitters. Only the lower-case letters listed in the switch do anything.
 */
#include "engine/menus/S0_Test.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/widgets/LCDBlitter.h"

namespace GFX {

namespace {

// The value moved by the step, held at the ends of the range instead of overflowing.
int32_t Shifted(int32_t value, int32_t step)
{
    // The sum is taken in 64 bits because a 32-bit one could overflow: 2147483600 + 123 gives
    // 2147483723, which is then held at 2147483647.
    const int64_t shifted = int64_t(value) + step;
    return int32_t(
        std::clamp<int64_t>(shifted, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

S0_Test::S0_Test() : TSimpleMenuState(kScreenName) {}

S0_Test::~S0_Test() = default;

void S0_Test::OnChar(TKeyEvent& event)
{
    TLCDBlitter* const lcd = GetLCDBlitter("lcdtester");
    if (lcd == nullptr)
        return;
    switch (event.keyCode) {
    case 'a':
        lcd->Decrement();
        break;
    case 'q':
        lcd->Increment();
        break;
    case 'w':
        lcd->SetValue(Shifted(lcd->GetValue(), 123));
        break;
    case 's':
        lcd->SetValue(Shifted(lcd->GetValue(), -123));
        break;
    case 'e':
        lcd->SetValue(12345678);
        break;
    case 'd':
        lcd->SetValue(0);
        FadeTestBlitters();
        break;
    case 'o':
        FadeTestBlitters();
        break;
    default:
        break;
    }
}

void S0_Test::FadeTestBlitters()
{
    for (const char* tag : {"g1", "g2", "g3"}) {
        // The lookup is optional, so a tag the screen lacks is skipped instead of raising. Each
        // blitter gets a fader of its own, since the pointer hands over ownership.
        if (TBlitter* blitter = GetBlitter(tag, false, true))
            blitter->SetAlphaFader(std::make_unique<TEaseInOutTIF>(150, 1, 0, 10));
    }
}

} // namespace GFX
