/*
 * Checks how a number display turns its value into text and how it counts from one value to
 * another under a time function. The formatting functions are tested on their own with tables of
 * values. The animated value is then stepped with explicit times, and the same counting is
 * followed through whole blitters, where Frame moves the clock and the shown text is read back.
 * Digit grouping depends on a global language code, so the tests that check it set the code
 * through a guard that puts the old one back. The counting tests rely on their frame steps adding
 * up from a clock that starts at 1000.
 */
#include "engine/widgets/LCDBlitter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/DataFolders.h"
#include "engine/resources/AnimatedValue.h"
#include "engine/widgets/TimeLCDBlitter.h"
#include "tests/engine/widgets/FontTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;
using fonttest::kFontName;

// Restores the language the test found.
class ScopedLanguage
{
public:
    // The member initialiser reads the current code before the body replaces it. Swapping the two
    // would save the new code and leave it set for later tests.
    explicit ScopedLanguage(const std::string& code) : m_saved(GetLanguageCode()) { GFX::SetLanguageCode(code); }
    ~ScopedLanguage() { GFX::SetLanguageCode(m_saved); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::string m_saved;
};

class LCDBlitterTest : public fonttest::FontTreeFixture
{
protected:
    // Builds the display under root at (20, 30), and the tests never delete the returned pointer.
    // The digits are drawn with the font the fixture registers in SetUp.
    TLCDBlitter* Display(int32_t value, TLCDDisplayMode mode, int32_t digits)
    {
        return new TLCDBlitter(value, mode, digits, kFontName, root.get(), 0, StandAt(20, 30), THotspot::TopLeft);
    }
};

TEST(LCDFormatTest, DisplayModes)
{
    const ScopedLanguage english("en");
    // The lowest value has no positive counterpart in int32_t, so formatting it by negating it in
    // that type would overflow.
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    struct Case
    {
        int32_t value;
        TLCDDisplayMode mode;
        int32_t digits;
        const char* shown;
    };
    // FixedDigits pads with zeros and also cuts: 12345 at three digits keeps the last three,
    // "345". The sign is not counted as a digit, so -7 becomes "-007" and the lowest value "-648".
    // Score puts a separator only between full groups of three, hence "-123" without one.
    const Case cases[] = {
        {7, TLCDDisplayMode::FixedDigits, 3, "007"},       {12345, TLCDDisplayMode::FixedDigits, 3, "345"},
        {123, TLCDDisplayMode::FixedDigits, 3, "123"},     {-7, TLCDDisplayMode::FixedDigits, 3, "-007"},
        {5, TLCDDisplayMode::FixedDigits, 0, "5"}, // fewer than one digit counts as one
        {0, TLCDDisplayMode::NecessaryOnly, 5, "0"},       {-12, TLCDDisplayMode::NecessaryOnly, 1, "-12"},
        {3, TLCDDisplayMode::Multiplicator, 1, "x3"},      {999, TLCDDisplayMode::Score, 1, "999"},
        {1000, TLCDDisplayMode::Score, 1, "1,000"},        {1234567, TLCDDisplayMode::Score, 1, "1,234,567"},
        {1000000, TLCDDisplayMode::Score, 1, "1,000,000"}, {-1234, TLCDDisplayMode::Score, 1, "-1,234"},
        {-123, TLCDDisplayMode::Score, 1, "-123"},         {lowest, TLCDDisplayMode::Score, 1, "-2,147,483,648"},
        {lowest, TLCDDisplayMode::FixedDigits, 3, "-648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLCDValue(c.value, c.mode, c.digits), c.shown) << c.value;
}

TEST(LCDFormatTest, GermanGroupsWithPoints)
{
    const ScopedLanguage german("de");
    EXPECT_EQ(FormatWithDigitGroups(1000000), "1.000.000");
    EXPECT_EQ(FormatWithDigitGroups(1234567), "1.234.567");
    EXPECT_EQ(FormatWithDigitGroups(999), "999");
}

TEST(LCDFormatTest, MinutesAndSeconds)
{
    struct Case
    {
        int32_t seconds;
        const char* shown;
    };
    // The sign stands once, before the minutes, even when these are zero: -5 gives "-0:05".
    // Minutes are not carried into hours. The lowest value is 2147483648 seconds below zero, and
    // 35791394 × 60 + 8 gives exactly that.
    const Case cases[] = {
        {0, "0:00"},     {59, "0:59"},  {60, "1:00"},    {125, "2:05"},
        {3600, "60:00"}, {-5, "-0:05"}, {-125, "-2:05"}, {std::numeric_limits<int32_t>::min(), "-35791394:08"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMinutesSeconds(c.seconds), c.shown) << c.seconds;
}

TEST(LCDFormatTest, ScriptWordsSelectModes)
{
    struct Case
    {
        const char* word;
        TLCDDisplayMode mode;
    };
    // Matching is case-sensitive, and a word that is not recognised, like the empty one, falls
    // back to FixedDigits.
    const Case cases[] = {
        {"necessaryonly", TLCDDisplayMode::NecessaryOnly},
        {"multiplicator", TLCDDisplayMode::Multiplicator},
        {"score", TLCDDisplayMode::Score},
        {"", TLCDDisplayMode::FixedDigits},
        {"Score", TLCDDisplayMode::FixedDigits},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LCDDisplayModeFromScriptWord(c.word), c.mode) << c.word;
}

TEST(AnimatedValueTest, CountsAlongTheFaderAndSettlesOnTheTarget)
{
    blittertest::SetNow(1000);
    TAnimatedValue value(10);
    EXPECT_FALSE(value.Update(Ms(1000))); // no fader: stands still
    value.start = 10;
    value.target = -10;
    value.fader = std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), RepeatMode::PlayOnce, 0);
    struct Case
    {
        int32_t time;
        bool changed;
        int32_t current;
    };
    // The value is start plus the elapsed share of the distance, cut towards zero. At 1260 that is
    // 10 - 20 × 0.26 = 4.8, shown as 4; at 1510 it is -0.2, shown as 0; at 1990 it is -9.8, shown
    // as -9. At 2000 the target is reached and the fader dropped, so the update at 2500 reports no
    // change.
    const Case cases[] = {
        {1000, false, 10}, {1250, true, 5},   {1260, true, 4},    {1510, true, 0},
        {1990, true, -9},  {2000, true, -10}, {2500, false, -10},
    };
    for (const Case& c : cases) {
        blittertest::SetNow(c.time);
        EXPECT_EQ(value.Update(Ms(c.time)), c.changed) << c.time;
        EXPECT_EQ(value.current, c.current) << c.time;
    }
    EXPECT_EQ(value.fader, nullptr);
}

TEST_F(LCDBlitterTest, SetsIncrementsAndSwitchesToMultiplier)
{
    TLCDBlitter* display = Display(7, TLCDDisplayMode::FixedDigits, 3);
    EXPECT_EQ(display->GetText(), "007");
    EXPECT_STREQ(display->GetClassName(), "TLCDBlitter");
    display->SetValue(12345);
    EXPECT_EQ(display->GetText(), "345");
    display->Increment();
    EXPECT_EQ(display->GetText(), "346");
    EXPECT_EQ(display->GetValue(), 12346);
    display->Decrement();
    display->Decrement();
    EXPECT_EQ(display->GetValue(), 12344);
    Frame();
    display->SetMultiplierMode();
    EXPECT_EQ(display->GetText(), "x12344");
    EXPECT_TRUE(display->IsDirty());

    // Incrementing at the upper limit leaves the value there instead of overflowing.
    display->SetValue(std::numeric_limits<int32_t>::max());
    display->Increment();
    EXPECT_EQ(display->GetValue(), std::numeric_limits<int32_t>::max());
}

TEST_F(LCDBlitterTest, CountsSmoothlyFrameByFrame)
{
    TLCDBlitter* display = Display(0, TLCDDisplayMode::NecessaryOnly, 1);
    Frame(); // 1020
    display->AnimateTo(100, std::make_unique<TLinearTIF>(Ms(1020), Ms(2020), RepeatMode::PlayOnce, 0));
    // GetValue returns the target as soon as the count begins, while the text still shows the
    // number reached so far.
    EXPECT_EQ(display->GetValue(), 100);
    EXPECT_EQ(display->GetText(), "0");
    struct Case
    {
        int32_t step;
        const char* shown;
    };
    // The steps add up from 1020: 1520 is halfway, 1770 three quarters, and 2019 gives 99.9, cut
    // to 99. One millisecond more ends the count at 100.
    const Case cases[] = {{500, "50"}, {250, "75"}, {249, "99"}, {1, "100"}, {500, "100"}};
    for (const Case& c : cases) {
        Frame(c.step);
        EXPECT_EQ(display->GetText(), c.shown) << c.step;
    }
    EXPECT_EQ(display->GetAnimatedValue().fader, nullptr);
    // The text box follows the number: three digits of 5 advance, the last 4 wide.
    EXPECT_EQ(display->GetCurrentRect(), TMyRect(20, 32, 14, 8));
}

TEST_F(LCDBlitterTest, SettingAValueKeepsTheCountRunning)
{
    TLCDBlitter* display = Display(0, TLCDDisplayMode::NecessaryOnly, 1);
    Frame(); // 1020
    display->AnimateTo(100, std::make_unique<TLinearTIF>(Ms(1020), Ms(2020), RepeatMode::PlayOnce, 0));
    Frame(500);
    // A new value replaces the target and is shown at once, but start and fader stay. The next
    // frame therefore falls back from 200 to 0 + 200 × 0.75 = 150.
    display->SetValue(200);
    EXPECT_EQ(display->GetText(), "200");
    EXPECT_NE(display->GetAnimatedValue().fader, nullptr);
    Frame(250); // 3/4 of the way from 0 towards the new target
    EXPECT_EQ(display->GetText(), "150");

    display->AnimateTo(7, nullptr); // no function: shown at once
    EXPECT_EQ(display->GetText(), "7");
    EXPECT_EQ(display->GetAnimatedValue().fader, nullptr);
    Frame();
    EXPECT_EQ(display->GetText(), "7");
}

TEST_F(LCDBlitterTest, TimeDisplayShowsMinutesFromTheStart)
{
    auto* display = new TTimeLCDBlitter(125, kFontName, root.get(), 0, StandAt(0, 0), THotspot::TopLeft);
    EXPECT_EQ(display->GetText(), "2:05");
    EXPECT_STREQ(display->GetClassName(), "TLCDBlitter");
    EXPECT_EQ(display->GetDisplayMode(), TLCDDisplayMode::NecessaryOnly);
    display->Decrement();
    EXPECT_EQ(display->GetText(), "2:04");
    // The single frame of 200 ms lands past the fader's end at 1100, so the display must settle on
    // the target without any step in between.
    display->AnimateTo(0, std::make_unique<TLinearTIF>(Ms(1000), Ms(1100), RepeatMode::PlayOnce, 0));
    Frame(200);
    EXPECT_EQ(display->GetText(), "0:00");
}

} // namespace
