#include "engine/widgets/TimeLCDBlitter.h"

#include "engine/foundation/StringUtils.h"

namespace GFX {

std::string FormatMinutesSeconds(int32_t seconds)
{
    // 64-bit: the lowest int has no positive counterpart in 32 bits.
    const int64_t value = seconds;
    const int64_t magnitude = value < 0 ? -value : value;
    const int64_t rest = magnitude % 60;
    return std::string(value < 0 ? "-" : "") + IntToString(magnitude / 60) + ":" + (rest < 10 ? "0" : "") +
           IntToString(rest);
}

TTimeLCDBlitter::TTimeLCDBlitter(int32_t initialSeconds, const std::string& fontResourceName, TCompositeBlitter* parent,
                                 int32_t depth, std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment)
    : TLCDBlitter(initialSeconds, TLCDDisplayMode::NecessaryOnly, 1, fontResourceName, parent, depth,
                  std::move(initialMotor), alignment)
{
    // The LCD constructor could only show the plain number: this class's display did not exist yet.
    DisplayValue(initialSeconds);
}

TTimeLCDBlitter::~TTimeLCDBlitter() = default;

void TTimeLCDBlitter::DisplayValue(int32_t seconds)
{
    SetText(FormatMinutesSeconds(seconds));
}

} // namespace GFX
