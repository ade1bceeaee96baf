/*
 * Turns integers into text by display mode and keeps a font blitter showing the result. The free
 * functions do the formatting, working on sign and digits separately so that padding and grouping
 * never meet the minus sign. The blitter keeps its number in an animated value: AnimateTo prepares
 * a count, UpdateState advances it and renews the text on a change, and the direct setters go
 * through JumpTo.
 */
#include "engine/widgets/LCDBlitter.h"

#include <limits>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/StringUtils.h"

namespace GFX {

namespace {

// The decimal digits of the magnitude and the sign, apart; 64-bit so that the lowest int has one.
struct TSplitNumber
{
    bool negative;
    std::string digits;
};

TSplitNumber SplitNumber(int64_t value)
{
    if (value >= 0)
        return {false, IntToString(value)};
    // The lowest 64-bit value has no positive counterpart: its digits come from the text itself.
    const std::string text = IntToString(value);
    return {true, text.substr(1)};
}

std::string GroupDigits(const std::string& digits, char separator)
{
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t index = 0; index < digits.size(); ++index) {
        const std::size_t toEnd = digits.size() - index;
        // With "1234567" a separator goes in where 6 and 3 digits remain, giving "1,234,567". The
        // index test keeps "123456" from starting with one.
        if (index != 0 && toEnd % 3 == 0)
            grouped += separator;
        grouped += digits[index];
    }
    return grouped;
}

std::string FixedDigits(const std::string& digits, int32_t minimumDigits)
{
    // Raised to one before the cast, since a negative count would become a huge unsigned size.
    const std::size_t wanted = static_cast<std::size_t>(minimumDigits < 1 ? 1 : minimumDigits);
    // With three digits wanted, 1234 becomes "234", 1000 becomes "000" and 7 becomes "007".
    if (digits.size() > wanted)
        return digits.substr(digits.size() - wanted);
    return std::string(wanted - digits.size(), '0') + digits;
}

} // namespace

TLCDDisplayMode LCDDisplayModeFromScriptWord(const std::string& word)
{
    if (word == "necessaryonly")
        return TLCDDisplayMode::NecessaryOnly;
    if (word == "multiplicator")
        return TLCDDisplayMode::Multiplicator;
    if (word == "score")
        return TLCDDisplayMode::Score;
    return TLCDDisplayMode::FixedDigits;
}

std::string FormatWithDigitGroups(int64_t value)
{
    const char separator = GetLanguageCode() == "de" ? '.' : ',';
    const TSplitNumber number = SplitNumber(value);
    return (number.negative ? "-" : "") + GroupDigits(number.digits, separator);
}

std::string FormatLCDValue(int32_t value, TLCDDisplayMode mode, int32_t minimumDigits)
{
    switch (mode) {
    case TLCDDisplayMode::FixedDigits: {
        const TSplitNumber number = SplitNumber(value);
        return (number.negative ? "-" : "") + FixedDigits(number.digits, minimumDigits);
    }
    case TLCDDisplayMode::Multiplicator:
        // The sign follows the letter, so -3 reads "x-3"; the minimum digit count plays no part
        // here.
        return "x" + IntToString(value);
    case TLCDDisplayMode::Score:
        return FormatWithDigitGroups(value);
    case TLCDDisplayMode::NecessaryOnly:
        break;
    }
    return IntToString(value);
}

TLCDBlitter::TLCDBlitter(int32_t initialValue, TLCDDisplayMode mode, int32_t minimumDigits,
                         const std::string& fontResourceName, TCompositeBlitter* parent, int32_t depth,
                         std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment)
    : TFontBlitter(parent, depth, fontResourceName, "0", std::move(initialMotor), alignment), m_displayMode(mode),
      m_minimumDigits(minimumDigits), m_value(initialValue)
{
    // Replaces the "0" handed to the base. During construction this call reaches this class's
    // version, not a subclass override.
    DisplayValue(initialValue);
}

TLCDBlitter::~TLCDBlitter() = default;

void TLCDBlitter::UpdateState(bool fullRedraw)
{
    // Done before the base updates, so that it already works with this frame's text.
    if (m_value.Update(GetFrameTime()))
        DisplayValue(m_value.current);
    TFontBlitter::UpdateState(fullRedraw);
}

void TLCDBlitter::DisplayValue(int32_t value)
{
    SetText(FormatLCDValue(value, m_displayMode, m_minimumDigits));
}

void TLCDBlitter::JumpTo(int32_t value)
{
    // The fader and the start value are left alone here; AnimateTo is what replaces them.
    m_value.target = value;
    m_value.current = value;
    DisplayValue(value);
}

void TLCDBlitter::SetValue(int32_t value)
{
    JumpTo(value);
}

// Steps from the target, not the number shown: a count from 10 to 50 that stands at 20 jumps to
// 51.
void TLCDBlitter::Increment()
{
    // Held at the ends of the range instead of wrapping round.
    if (m_value.target < std::numeric_limits<int32_t>::max())
        JumpTo(m_value.target + 1);
    else
        JumpTo(m_value.target);
}

void TLCDBlitter::Decrement()
{
    if (m_value.target > std::numeric_limits<int32_t>::min())
        JumpTo(m_value.target - 1);
    else
        JumpTo(m_value.target);
}

void TLCDBlitter::SetMultiplierMode()
{
    m_displayMode = TLCDDisplayMode::Multiplicator;
    // Rewrites the text in the new mode, and shows the target even if a count was still on its
    // way.
    JumpTo(m_value.target);
    SetDirty();
}

void TLCDBlitter::AnimateTo(int32_t value, std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    if (!fader) {
        // Dropped first, so that no earlier count can move the value away again.
        m_value.fader.reset();
        m_value.start = value;
        JumpTo(value);
        return;
    }
    m_value.fader = std::move(fader);
    // Starting from the number shown avoids a jump: at 20 on the way to 50, a new target of 80
    // counts from 20 to 80. GetValue reports 80 at once, while the text waits for UpdateState.
    m_value.start = m_value.current;
    m_value.target = value;
}

} // namespace GFX
