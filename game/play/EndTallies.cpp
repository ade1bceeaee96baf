/*
 * Plays the tallies after a level as a script of timed steps sent to the stage, and computes the
 * scores they show. RunArcade and RunBonus reset the phase, share the opening and the level score
 * row, then add rows of their own. The phase is the state that ties it together: OnAbortClick can
 * change it while the stage runs frames, and the waits read it afterwards to shorten the rest or
 * to stop. A run returns false once the player has left and true when its last step is sent.
 */
#include "game/play/EndTallies.h"

#include <algorithm>
#include <limits>

#include "engine/foundation/Translation.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/ProfileState.h"

namespace NoNo {

// A period of zero or less falls back to the default, because fades, pauses and steps take their
// length from it.
TEndTallies::TEndTallies(ITallyStage& stage, int32_t musicPeriod)
    : m_stage(stage), m_musicPeriod(musicPeriod > 0 ? musicPeriod : kDefaultMusicPeriod)
{
}

namespace {

// Limits a score to the int32_t range: 2,000,000,000 × 2 gives 2,147,483,647 instead of a wrapped
// negative number.
int32_t Saturated(int64_t score)
{
    return int32_t(
        std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t TEndTallies::ArcadeFinalScore(int32_t levelScore, int32_t stage)
{
    // Widened before the multiplication; a product of two int32_t could overflow before Saturated
    // sees it.
    return Saturated(int64_t(levelScore) * stage);
}

int32_t TEndTallies::BonusFinalScore(int32_t levelScore, int32_t timeBonus)
{
    return Saturated(int64_t(levelScore) + timeBonus);
}

int32_t TEndTallies::BonusTimeBonus(bool cleared, int32_t secondsLeft, int32_t totalTime, int32_t levelScore)
{
    // A lost level or no time left earns nothing, and the check on totalTime keeps the division
    // below from dividing by zero.
    if (!cleared || totalTime <= 0 || secondsLeft <= 0)
        return 0;
    // The share of time left times the level score, cut down to a multiple of 5: 50 of 120 seconds
    // at a score of 1000 gives 416, then 415.
    const auto bonus = int64_t(double(secondsLeft) / double(totalTime) * double(levelScore));
    return int32_t(bonus - bonus % 5);
}

// Up to rank 1 the text is the total alone. Above that it names the rank and the next threshold,
// or announces a new rank once the total has reached that threshold; from rank 29 on it stays with
// the rank and threshold lines.
std::string TEndTallies::HighScoreText(const TProfileState& profile,
                                       const std::function<std::string(int32_t)>& rankTitle)
{
    std::string text =
        GFX::TranslateText("Total score:") + " " + GFX::FormatWithDigitGroups(uint32_t(profile.totalScore)) + "\n";
    if (profile.rank <= 1)
        return text;
    // Compared as unsigned, the way the scores are printed, so a total above 2,147,483,647 still
    // counts as large and not as negative.
    if (uint32_t(profile.totalScore) < uint32_t(profile.nextRankScore) || profile.rank >= 29)
        text += GFX::TranslateText("Current rank:") + " " + rankTitle(profile.rank) + "\n" +
                GFX::TranslateText("Next rank at:") + " " + GFX::FormatWithDigitGroups(uint32_t(profile.nextRankScore));
    else
        text += GFX::TranslateText("You have reached a new rank!");
    return text;
}

void TEndTallies::AddToTotalScore(TProfileState& profile, int32_t finalScore)
{
    // Added as unsigned, where passing the limit wraps around; signed overflow would be undefined.
    profile.totalScore = int32_t(uint32_t(profile.totalScore) + uint32_t(finalScore));
}

// The first click hurries the tallies and the second leaves; after the last step a single click
// leaves. Once leaving, a further click returns nothing, so the request to leave is not repeated.
std::optional<TEndTallies::TClick> TEndTallies::OnAbortClick()
{
    if (m_phase == kNormal) {
        m_phase = kHurried;
        return TClick::Hurry;
    }
    if (m_phase == kHurried || m_phase == kFinished) {
        m_phase = kLeaving;
        return TClick::Leave;
    }
    return std::nullopt;
}

// With a period of 600 a step takes 1800 ms, or 200 ms once the player has hurried.
int32_t TEndTallies::GetStepTime() const
{
    return m_phase == kNormal ? 3 * m_musicPeriod : m_musicPeriod / 3;
}

int32_t TEndTallies::GetPauseLength() const
{
    return m_phase == kNormal ? m_musicPeriod : kHurriedPause;
}

void TEndTallies::Do(TTallyAction action, const std::string& tag, int64_t value, int32_t ms, const std::string& text,
                     const std::string& other, float rate)
{
    TTallyStep step;
    step.action = action;
    step.tag = tag;
    step.other = other;
    step.text = text;
    step.value = value;
    step.ms = ms;
    step.rate = rate;
    m_stage.Perform(step);
}

void TEndTallies::Glow(const std::string& label, const std::string& lcd)
{
    Do(TTallyAction::SwipeGlow, label, 0, m_musicPeriod, {}, lcd, 0.14f);
}

// The phase is read after the frames have run, so a click that leaves during the wait is noticed
// as soon as the wait ends.
bool TEndTallies::WaitAndLeft(int32_t milliseconds)
{
    m_stage.RunFrames(milliseconds);
    return m_phase == kLeaving;
}

bool TEndTallies::PauseAndLeft()
{
    return WaitAndLeft(GetPauseLength());
}

// Rows answer in the opposite sense to the waits: true means go on, false means the player has
// left.
bool TEndTallies::Opening()
{
    if (PauseAndLeft())
        return false;
    Do(TTallyAction::WaitMusicSync);
    return true;
}

bool TEndTallies::LevelScoreRow(int32_t levelScore)
{
    Glow("tilessolvedlabel", "tilessolvedlcd");
    Do(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Do(TTallyAction::FadeIn, "tilessolvedlabel", 0, m_musicPeriod);
    Do(TTallyAction::FadeIn, "tilessolvedlcd", 0, m_musicPeriod);
    if (PauseAndLeft())
        return false;
    // A score of zero or less has nothing to count up, so the counting sound is left out.
    if (levelScore >= 1)
        Do(TTallyAction::PlaySample, {}, 0, 0,
           m_phase == kHurried ? "countscore final turbo.ogg" : "countscore final.ogg");
    // The level score counts up in the total as well as in its own row, so the total already holds
    // it when the next row appears.
    Do(TTallyAction::CountLcd, "finalscorelcd", levelScore, GetCountTime());
    Do(TTallyAction::CountLcd, "tilessolvedlcd", levelScore, GetCountTime());
    Do(TTallyAction::FlyGemsUp, {}, 0, std::min(GetCountTime(), 1000));
    return !WaitAndLeft(GetStepTime());
}

bool TEndTallies::RunArcade(int32_t levelScore, int32_t stage)
{
    // Reset here, or the finished or leaving phase of an earlier run would cut this one short.
    m_phase = kNormal;
    TTallyStep place;
    place.action = TTallyAction::PlaceAt;
    place.tag = "additionabort";
    // Centred under the total on the arcade's shorter tablet.
    place.x = 280;
    place.y = 365;
    m_stage.Perform(place);
    if (!Opening() || !LevelScoreRow(levelScore))
        return false;

    Glow("timeleftlabel", "timeleftlcd");
    Do(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Do(TTallyAction::FadeIn, "timeleftlcd", 0, m_musicPeriod);
    Do(TTallyAction::MultiplierFormat, "timeleftlcd");
    // The arcade has no time bonus row; it borrows the time-left label and LCD for the stage
    // bonus.
    Do(TTallyAction::SetText, "timeleftlabel", 0, 0, GFX::TranslateText("Stage Bonus:"));
    Do(TTallyAction::FadeIn, "timeleftlabel", 0, m_musicPeriod);
    Do(TTallyAction::SetLcd, "timeleftlcd", 0);
    if (PauseAndLeft())
        return false;
    // For stage 3 the LCD goes 1, 2, 3, with a sound and a wait before each number. The phase is
    // read anew in each round, so a click in the middle shortens the remaining waits from 240 to
    // 40 ms.
    for (int32_t n = 1; n <= stage; ++n) {
        Do(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
        if (WaitAndLeft(m_phase == kHurried ? 40 : 240))
            return false;
        Do(TTallyAction::SetLcd, "timeleftlcd", n);
    }
    if (PauseAndLeft())
        return false;

    Glow("finalscorelabel", "finalscorelcd");
    Do(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Do(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
    Do(TTallyAction::Retag, "additionabort-menu", 0, 0, {}, "backtomainmenu");
    Do(TTallyAction::FadeIn, "finalscorelabel", 0, m_musicPeriod);
    Do(TTallyAction::FadeIn, "finalscorelcd", 0, m_musicPeriod);
    Do(TTallyAction::SetLcd, "finalscorelcd", ArcadeFinalScore(levelScore, stage));
    m_phase = kFinished;
    return true;
}

bool TEndTallies::RunBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                           int32_t raise)
{
    m_phase = kNormal;
    Do(TTallyAction::SlideInMeter, "templeprogress-meter", 0, 1000);
    Do(TTallyAction::PlaySample, {}, 0, 0, "progressmeter.ogg");
    if (!Opening() || !LevelScoreRow(levelScore))
        return false;

    // Without a bonus the whole row is skipped, including its waits.
    if (timeBonus != 0) {
        Glow("timeleftlabel", "timeleftlcd");
        Do(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
        Do(TTallyAction::FadeIn, "timeleftlcd", 0, m_musicPeriod);
        Do(TTallyAction::SetText, "timeleftlabel", 0, 0, GFX::TranslateText("Time Left Bonus"));
        Do(TTallyAction::FadeIn, "timeleftlabel", 0, m_musicPeriod);
        Do(TTallyAction::SetLcd, "timeleftlcd", 0);
        if (PauseAndLeft())
            return false;
        // The LCD, the clock and the wait below take the same step time, so the row ends together.
        Do(TTallyAction::CountLcd, "timeleftlcd", timeBonus, GetStepTime());
        Do(TTallyAction::FastForwardTime, {}, 0, GetStepTime());
        if (WaitAndLeft(GetStepTime()))
            return false;
    }

    for (const char* tag : {"highscore", "showrank", "additionabort", "finalscorelcd", "finalscorelabel"})
        Do(TTallyAction::MoveUp, tag, raise);
    Glow("finalscorelabel", "finalscorelcd");
    Do(TTallyAction::BonusGlows, "templeprogress-bonuslevel");
    Do(TTallyAction::Retag, "showrank", 0, 0, {}, "showrank");
    Do(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Do(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
    Do(TTallyAction::SetText, "highscore", 0, 0, highScoreText);
    Do(TTallyAction::FadeIn, "highscore", 0, GetPauseLength());
    Do(TTallyAction::SwipeGlow, "highscore", 0, 800, {}, "finalscorelabel", 0.42f);
    Do(TTallyAction::FadeIn, "finalscorelabel", 0, m_musicPeriod);
    Do(TTallyAction::FadeIn, "finalscorelcd", 0, m_musicPeriod);
    Do(TTallyAction::FadeIn, "templeprogress-bonuslevel", 0, m_musicPeriod);
    Do(TTallyAction::SetLcd, "finalscorelcd", BonusFinalScore(levelScore, timeBonus));
    // Set before the rank button fades in, so GetPauseLength gives that fade the short hurried
    // length even when the player has not hurried.
    m_phase = kFinished;
    if (showRank)
        Do(TTallyAction::FadeIn, "showrank", 0, GetPauseLength());
    Do(TTallyAction::Retag, "additionabort-menu", 0, 0, {}, "backtomainmenu");
    return true;
}

} // namespace NoNo
