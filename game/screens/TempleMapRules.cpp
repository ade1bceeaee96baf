/*
 * Works out what the temple map shows without touching the screen or the sound: the temples'
 * looks, the glows, the flyer of a launch and the panel's texts. The functions keep no state
 * between calls, so a caller of PanelTick has to hand nextCounter back in. Most temple decisions
 * start from CurrentTempleOf; at a temple's end they step back by one, to the temple just
 * finished.
 */
#include "game/screens/TempleMapRules.h"

#include <algorithm>

namespace NoNo {

int32_t CurrentTempleOf(const TProfileState& profile)
{
    return profile.GetTempleOfLevel();
}

// Turns an entry mode that does not fit the profile into a plain visit. Any cycle after the first
// always gives a visit, whatever the mode.
int32_t ResetTempleEntryMode(int32_t mode, const TProfileState& profile)
{
    if (profile.cycle > 0)
        return kTempleVisit;
    // Past level 20 a loss by time or glue counts as a visit; a loss by cursed tiles keeps its
    // mode.
    if (profile.currentLevel > 20 && (mode == kTempleLostTime || mode == kTempleLostGlue))
        return kTempleVisit;
    // Completion refers to the temple before the current one, and below 1 there is none:
    // PlanTempleMap would get -1 as its caption temple.
    if (mode == kTempleCompleted && CurrentTempleOf(profile) < 1)
        return kTempleVisit;
    return mode;
}

TTempleMapPlan PlanTempleMap(int32_t mode, const TProfileState& profile, bool templeEnd, bool clickEnabledBefore)
{
    TTempleMapPlan plan;
    plan.states.fill(kTempleHidden);
    plan.clickEnabled = clickEnabledBefore;
    const int32_t t = CurrentTempleOf(profile);
    // Marks the temples below renovatedUpTo as renovated and then one as current. mark(2, 2) gives
    // 0 and 1 renovated and 2 current. Indexes outside the table are skipped, so a temple number
    // past the last one leaves all of them renovated and none current.
    const auto mark = [&plan](int32_t renovatedUpTo, int32_t current) {
        for (int32_t i = 0; i < renovatedUpTo && i < kTempleCount; ++i)
            plan.states[std::size_t(i)] = kTempleRenovated;
        if (current >= 0 && current < kTempleCount)
            plan.states[std::size_t(current)] = kTempleCurrent;
    };
    switch (mode) {
    case kTempleVisit: {
        plan.clickEnabled = true;
        // At a temple's end with t = 3 this gives n = 2: temples 0 and 1 are renovated and 2 is
        // still the current one.
        const int32_t n = templeEnd && t > 0 ? t - 1 : t;
        mark(n, n);
        break;
    }
    // All temples stay hidden, and clickEnabled keeps the value it had before.
    case kTempleFirstVisit:
        break;
    case kTempleCompleted:
        plan.clickEnabled = false;
        // The finished temple is still marked current, not renovated: with t = 3 the map opens
        // with 0 and 1 renovated and 2 as the ruin that the captions speak of.
        mark(t - 1, t - 1);
        plan.showCaptions = true;
        plan.captionTemple = t - 1;
        break;
    default:
        plan.clickEnabled = false;
        mark(t, t);
        break;
    }
    return plan;
}

int32_t GlowingTempleOf(const TProfileState& profile, bool templeEnd)
{
    const int32_t n = CurrentTempleOf(profile);
    return templeEnd && n > 0 ? n - 1 : n;
}

int32_t SmallGlowCountOf(const TProfileState& profile, bool templeEnd)
{
    // The remainder below would not give a full ring at a temple's end, so the full number is
    // returned directly.
    if (templeEnd)
        return TProfileState::kLevelsPerTemple;
    // Only the last three digits count. With 14 levels to a temple, 1031 solved levels become 31
    // and then 3 small glows.
    return (profile.levelsSolved % 1000) % TProfileState::kLevelsPerTemple;
}

int32_t SmallGlowOffsetDegrees(int32_t j)
{
    // Multiplying before the integer division keeps the rounding small: with 14 levels, j = 3
    // gives 1080 / 14 = 77 degrees, while dividing first would give 75.
    return 360 * j / TProfileState::kLevelsPerTemple;
}

TFlyingObject FlyingObjectOfLaunch(int32_t launch)
{
    switch (launch % 3) {
    case 0:
        return TFlyingObject::Biplane;
    case 1:
        return TFlyingObject::Balloon;
    default:
        return TFlyingObject::Nothing;
    }
}

std::string BannerCaptionAnimation(const std::string& languageCode, int32_t flight)
{
    // The number alternates between 1 and 2: flight 0 ends in "-01.gif", flight 1 in "-02.gif" and
    // flight 2 in "-01.gif" again.
    return "s5-animation-biplane-banner-font-" + languageCode + "-0" + std::to_string(flight % 2 + 1) + ".gif";
}

std::string PanelScoreText(const TProfileState& profile, const TPanelSources& sources)
{
    return sources.translate("Total score:") + "\n" + sources.groupedNumber(uint32_t(profile.totalScore));
}

// One tick of a countdown that changes the panel at 5, 3, 1 and -1 and then jumps back to 7, a
// round of nine ticks. The score set at -1 therefore stays for three ticks, through 7 and 6, and
// the other entries for two.
TPanelStep PanelTick(int32_t counter, const TProfileState& profile, bool templeEnd, const TPanelSources& sources)
{
    TPanelStep step;
    step.nextCounter = counter - 1;
    const int32_t t = CurrentTempleOf(profile);
    switch (counter) {
    case 5:
        step.changes = step.hasText = true;
        // The level shown counts from 1 within its temple: 16 solved levels give 16 % 14 + 1, so
        // "Level 3 of 14".
        if (templeEnd && t > 0)
            step.text = sources.templeName(t - 1) + "\n" + sources.translate("Bonus Level");
        else
            step.text = sources.templeName(t) + "\n" + sources.translate("Level") + " " +
                        std::to_string(profile.levelsSolved % TProfileState::kLevelsPerTemple + 1) + " " +
                        sources.translate("of") + " 14";
        break;
    case 3:
        step.changes = step.hasText = true;
        step.text = sources.translate("Total Gems Found:") + "\n" + std::to_string(profile.totalGems);
        break;
    case 1:
        step.changes = true;
        // A negative rank has no title to look up. The step then reports a change without a text,
        // so callers must test hasText before using text.
        if (profile.rank >= 0) {
            step.hasText = true;
            step.text = sources.translate("Current Rank:") + "\n" + sources.rankTitle(profile.rank);
        }
        break;
    case -1:
        step.changes = step.hasText = true;
        step.text = PanelScoreText(profile, sources);
        step.nextCounter = 7;
        break;
    default:
        break;
    }
    return step;
}

// Modes that are not a loss give an empty string.
std::string FailureMessageOfMode(int32_t mode)
{
    switch (mode) {
    case kTempleLostTime:
        return "You ran out of time and could not complete the puzzle.\n\nWould you like to try again or replay the "
               "tutorial?";
    case kTempleLostGlue:
        return "You ran out of magic glue and could not complete the puzzle. Take your time and try not to "
               "guess!\n\nWould you like to try again or replay the tutorial?";
    case kTempleLostCursedTiles:
        return "You triggered too many cursed tiles and could not complete the puzzle. Take your time and try not to "
               "guess!\n\nWould you like to try again or replay the tutorial?";
    default:
        return std::string();
    }
}

} // namespace NoNo

namespace NoNo {

// Lists the English texts by their exact wording. The panel's entries repeat the literals that
// PanelTick and PanelScoreText pass to translate, so a change to one has to be made in both
// places.
std::vector<std::string> TempleMapCatalogTexts()
{
    std::vector<std::string> texts = {"Congratulations! You completed the ",
                                      "Total score:",
                                      "Total Gems Found:",
                                      "Current Rank:",
                                      "Level",
                                      "of",
                                      "Bonus Level",
                                      "Oh no...",
                                      "Try Again",
                                      "Replay Tutorial",
                                      "The expedition is not ready yet",
                                      "The temples are still being uncovered. Come back soon, <PLAYERNAME>!"};
    // The failure messages are fetched from their own function, so their wording exists only once;
    // a new loss mode has to be added to this list too.
    for (const int32_t mode : {kTempleLostTime, kTempleLostGlue, kTempleLostCursedTiles})
        texts.push_back(FailureMessageOfMode(mode));
    return texts;
}

} // namespace NoNo
