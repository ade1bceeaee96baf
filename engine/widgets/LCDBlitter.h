#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/AnimatedValue.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

// How an LCD display writes its value; screen scripts name the modes after the default
// "necessaryonly", "multiplicator" and "score".
enum class TLCDDisplayMode : int32_t
{
    // Exactly the minimum number of digits: cut to the last ones, or padded with "0" in front.
    FixedDigits = 0,
    NecessaryOnly = 1,
    // "x" and the value.
    Multiplicator = 2,
    // Digits in groups of three.
    Score = 3,
};

// The mode a screen script's word selects; any other word is the default (fixed digits).
TLCDDisplayMode LCDDisplayModeFromScriptWord(const std::string& word);
// The value with a separator before every group of three digits from the right: "." when the
// language is German, else ",". A negative value keeps its minus sign in front of the first digit.
std::string FormatWithDigitGroups(int64_t value);
// The text a display in the mode shows for the value. Negative values put the minus sign in front
// of the padded or grouped digits; fewer than one minimum digit counts as one.
std::string FormatLCDValue(int32_t value, TLCDDisplayMode mode, int32_t minimumDigits);

// A font blitter that shows an integer: scores, counters, multipliers. It formats the value by its
// display mode and can count smoothly towards a new value along a time-interval function.
class TLCDBlitter : public TFontBlitter
{
public:
    TLCDBlitter(int32_t initialValue, TLCDDisplayMode mode, int32_t minimumDigits, const std::string& fontResourceName,
                TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment);
    ~TLCDBlitter() override;

    // Moves a counting value on to the frame time and shows it when it changed.
    void UpdateState(bool fullRedraw) override;
    const char* GetClassName() const override { return "TLCDBlitter"; }
    // Formats the value and shows it.
    virtual void DisplayValue(int32_t value);

    // Shows the value at once; a running count goes on towards it.
    void SetValue(int32_t value);
    void Increment();
    void Decrement();
    // The value the display holds or counts towards.
    int32_t GetValue() const { return m_value.target; }
    void SetMultiplierMode();
    // Counts from the value shown to the new one along the function, which replaces a running
    // one. Without a function the new value is shown at once.
    void AnimateTo(int32_t value, std::unique_ptr<TTimeIntervalFactorizer> fader);

    TLCDDisplayMode GetDisplayMode() const { return m_displayMode; }
    int32_t GetMinimumDigits() const { return m_minimumDigits; }
    const TAnimatedValue& GetAnimatedValue() const { return m_value; }

private:
    // Target and shown value become the value, which is shown.
    void JumpTo(int32_t value);

    TLCDDisplayMode m_displayMode;
    int32_t m_minimumDigits;
    TAnimatedValue m_value;
};

} // namespace GFX
