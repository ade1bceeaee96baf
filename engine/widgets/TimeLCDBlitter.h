#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/widgets/LCDBlitter.h"

namespace GFX {

// Seconds as minutes, ":" and two digits of seconds: 125 is "2:05". A negative time shows its
// magnitude behind a minus sign ("-2:05").
std::string FormatMinutesSeconds(int32_t seconds);

// An LCD display of a number of seconds, shown as minutes and seconds.
class TTimeLCDBlitter : public TLCDBlitter
{
public:
    TTimeLCDBlitter(int32_t initialSeconds, const std::string& fontResourceName, TCompositeBlitter* parent,
                    int32_t depth, std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment);
    ~TTimeLCDBlitter() override;

    void DisplayValue(int32_t seconds) override;
};

} // namespace GFX
