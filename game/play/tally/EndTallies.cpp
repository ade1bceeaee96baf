/*
 * Turns the end of an arcade run or bonus level into a queue of timed steps, which hand TTallyStep
 * orders to the stage when their turn comes. A start call clears the queue, adds the rows in the
 * order they appear and sets it going; Advance or RunToEnd carries it on. Clicks change m_phase,
 * which queued lambdas read as they run, so the pace changes without rebuilding the queue. Values
 * passed straight to Then are fixed while queueing.
 */
#include "game/play/tally/EndTallies.h"

#include <algorithm>

#include "engine/foundation/Translation.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/ProfileState.h"
#include "game/play/rules/RunScores.h"

namespace NoNo {

TEndTallies::TEndTallies(ITallyStage& stage, int32_t musicPeriod)
    : m_stage(stage), m_musicPeriod(musicPeriod > 0 ? musicPeriod : kDefaultMusicPeriod)
{
}

std::string TEndTallies::HighScoreText(const TProfileState& profile,
                                       const std::function<std::string(int32_t)>& rankTitle)
{
    // Scores are read as unsigned, so a total past 2147483647, stored as a negative int32_t, still
    // prints and compares as a large number.
    std::string text =
        GFX::TranslateText("Total score:") + " " + GFX::FormatWithDigitGroups(uint32_t(profile.totalScore)) + "\n";
    if (profile.rank <= 1)
        return text;
    // With a total of 500 and the next rank at 800 the rank and its threshold are listed; with 900
    // the new-rank line appears instead. From rank 29 on the listing is kept whatever the total.
    if (uint32_t(profile.totalScore) < uint32_t(profile.nextRankScore) || profile.rank >= 29)
        text += GFX::TranslateText("Current rank:") + " " + rankTitle(profile.rank) + "\n" +
                GFX::TranslateText("Next rank at:") + " " + GFX::FormatWithDigitGroups(uint32_t(profile.nextRankScore));
    else
        text += GFX::TranslateText("You have reached a new rank!");
    return text;
}

void TEndTallies::AddToTotalScore(TProfileState& profile, int32_t finalScore)
{
    // Unsigned addition wraps on overflow, where signed addition would be undefined behaviour.
    profile.totalScore = int32_t(uint32_t(profile.totalScore) + uint32_t(finalScore));
}

std::optional<TEndTallies::TClick> TEndTallies::OnAbortClick()
{
    // The phase changes before the wait ends, so the steps that follow already read kHurried.
    if (m_phase == kNormal) {
        m_phase = kHurried;
        m_steps.EndWait();
        return TClick::Hurry;
    }
    if (m_phase == kHurried || m_phase == kFinished) {
        m_phase = kLeaving;
        m_steps.Stop();
        return TClick::Leave;
    }
    return std::nullopt;
}

int32_t TEndTallies::GetStepTime() const
{
    // With a period of 480 this is 1440 ms at the normal pace and 160 ms once hurried.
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

void TEndTallies::Then(TTallyAction action, const std::string& tag, int64_t value, int32_t ms, const std::string& text,
                       const std::string& other, float rate)
{
    // Captures copies, because the strings passed in can be temporaries that are gone before the
    // step runs.
    m_steps.Do([=, this] { Do(action, tag, value, ms, text, other, rate); });
}

void TEndTallies::Glow(const std::string& label, const std::string& lcd)
{
    Then(TTallyAction::SwipeGlow, label, 0, m_musicPeriod, {}, lcd, 0.14f);
}

// The phase is read when the pause begins: a click meanwhile shortens the pauses after it.
void TEndTallies::Pause()
{
    m_steps.Wait([this] { return GetPauseLength(); });
}

void TEndTallies::Begin()
{
    // Has to come before the first step is queued: Clear drops what an earlier tally left, and a
    // phase still at kLeaving would meet the stop condition below.
    m_phase = kNormal;
    m_steps.Clear();
    // The player left: every step after the wait under way is dropped.
    m_steps.StopWhen([this] { return m_phase == kLeaving; });
    m_steps.ReportWaits([this](int32_t milliseconds) { m_stage.OnWait(milliseconds); });
}

void TEndTallies::Opening()
{
    Pause();
    // The sync time is asked for when this wait begins, not while queueing, since the pause before
    // it moves the clock on.
    m_steps.Wait([this] { return m_stage.UntilMusicSync(); });
}

void TEndTallies::LevelScoreRow(int32_t levelScore)
{
    Glow("tilessolvedlabel", "tilessolvedlcd");
    Then(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Then(TTallyAction::FadeIn, "tilessolvedlabel", 0, m_musicPeriod);
    Then(TTallyAction::FadeIn, "tilessolvedlcd", 0, m_musicPeriod);
    Pause();
    // The sample is picked when the step runs, so a click during the pause before it selects the
    // turbo one. A level score below 1 counts silently.
    m_steps.Do([this, levelScore] {
        if (levelScore >= 1)
            Do(TTallyAction::PlaySample, {}, 0, 0,
               m_phase == kHurried ? "countscore final turbo.ogg" : "countscore final.ogg");
    });
    // GetCountTime does not depend on the phase, so it can be fixed now: 1440 ms at a period of
    // 480, of which the gems' flight gets at most 1000.
    Then(TTallyAction::CountLcd, "finalscorelcd", levelScore, GetCountTime());
    Then(TTallyAction::CountLcd, "tilessolvedlcd", levelScore, GetCountTime());
    Then(TTallyAction::FlyGemsUp, {}, 0, std::min(GetCountTime(), 1000));
    m_steps.Wait([this] { return GetStepTime(); });
}

void TEndTallies::StartArcade(int32_t levelScore, int32_t stage)
{
    AddArcade(levelScore, stage);
    m_steps.Start();
}

void TEndTallies::StartBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                             int32_t raise)
{
    AddBonus(levelScore, timeBonus, highScoreText, showRank, raise);
    m_steps.Start();
}

bool TEndTallies::RunArcade(int32_t levelScore, int32_t stage)
{
    AddArcade(levelScore, stage);
    m_steps.RunToEnd();
    return m_phase != kLeaving;
}

bool TEndTallies::RunBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                           int32_t raise)
{
    AddBonus(levelScore, timeBonus, highScoreText, showRank, raise);
    m_steps.RunToEnd();
    return m_phase != kLeaving;
}

void TEndTallies::AddArcade(int32_t levelScore, int32_t stage)
{
    Begin();
    m_steps.Do([this] {
        TTallyStep place;
        place.action = TTallyAction::PlaceAt;
        place.tag = "additionabort";
        // Centred under the total on the arcade's shorter tablet.
        place.x = 280;
        place.y = 365;
        m_stage.Perform(place);
    });
    Opening();
    LevelScoreRow(levelScore);

    Glow("timeleftlabel", "timeleftlcd");
    Then(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Then(TTallyAction::FadeIn, "timeleftlcd", 0, m_musicPeriod);
    Then(TTallyAction::MultiplierFormat, "timeleftlcd");
    // The time-left row serves as the multiplier row here, so it gets its new caption before the
    // label fades in.
    Then(TTallyAction::SetText, "timeleftlabel", 0, 0, GFX::TranslateText("Stage Bonus:"));
    Then(TTallyAction::FadeIn, "timeleftlabel", 0, m_musicPeriod);
    Then(TTallyAction::SetLcd, "timeleftlcd", 0);
    Pause();
    // Stage 3 ticks three times, 240 ms apart, or 40 ms once hurried. A click in between speeds up
    // the remaining ticks; a stage of 0 or less leaves the display at 0.
    for (int32_t n = 1; n <= stage; ++n) {
        Then(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
        m_steps.Wait([this] { return m_phase == kHurried ? 40 : 240; });
        Then(TTallyAction::SetLcd, "timeleftlcd", n);
    }
    Pause();

    Glow("finalscorelabel", "finalscorelcd");
    Then(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Then(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
    Then(TTallyAction::Retag, "additionabort-menu", 0, 0, {}, "backtomainmenu");
    Then(TTallyAction::FadeIn, "finalscorelabel", 0, m_musicPeriod);
    Then(TTallyAction::FadeIn, "finalscorelcd", 0, m_musicPeriod);
    Then(TTallyAction::SetLcd, "finalscorelcd", ArcadeFinalScore(levelScore, stage));
    // Has to be a queued step: set directly, the phase would be kFinished before the first row
    // plays.
    m_steps.Do([this] { m_phase = kFinished; });
}

void TEndTallies::AddBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                           int32_t raise)
{
    Begin();
    Then(TTallyAction::SlideInMeter, "templeprogress-meter", 0, 1000);
    Then(TTallyAction::PlaySample, {}, 0, 0, "progressmeter.ogg");
    Opening();
    LevelScoreRow(levelScore);

    if (timeBonus != 0) {
        Glow("timeleftlabel", "timeleftlcd");
        Then(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
        Then(TTallyAction::FadeIn, "timeleftlcd", 0, m_musicPeriod);
        Then(TTallyAction::SetText, "timeleftlabel", 0, 0, GFX::TranslateText("Time Left Bonus"));
        Then(TTallyAction::FadeIn, "timeleftlabel", 0, m_musicPeriod);
        Then(TTallyAction::SetLcd, "timeleftlcd", 0);
        Pause();
        // Both actions run in one step, so the count and the time display get the same duration,
        // read when the row is reached.
        m_steps.Do([this, timeBonus] {
            Do(TTallyAction::CountLcd, "timeleftlcd", timeBonus, GetStepTime());
            Do(TTallyAction::FastForwardTime, {}, 0, GetStepTime());
        });
        m_steps.Wait([this] { return GetStepTime(); });
    }

    // The score rows move before they fade in. raise is added to the y position, so -40 lifts an
    // element from 300 to 260.
    for (const char* tag : {"highscore", "showrank", "additionabort", "finalscorelcd", "finalscorelabel"})
        Then(TTallyAction::MoveUp, tag, raise);
    Glow("finalscorelabel", "finalscorelcd");
    Then(TTallyAction::BonusGlows, "templeprogress-bonuslevel");
    Then(TTallyAction::Retag, "showrank", 0, 0, {}, "showrank");
    Then(TTallyAction::PlaySample, {}, 0, 0, "appear2.ogg");
    Then(TTallyAction::PlaySample, {}, 0, 0, "countstage final.ogg");
    Then(TTallyAction::SetText, "highscore", 0, 0, highScoreText);
    // Wrapped in a lambda so that the length follows the phase: 480 or 75 ms at the default
    // period.
    m_steps.Do([this] { Do(TTallyAction::FadeIn, "highscore", 0, GetPauseLength()); });
    Then(TTallyAction::SwipeGlow, "highscore", 0, 800, {}, "finalscorelabel", 0.42f);
    Then(TTallyAction::FadeIn, "finalscorelabel", 0, m_musicPeriod);
    Then(TTallyAction::FadeIn, "finalscorelcd", 0, m_musicPeriod);
    Then(TTallyAction::FadeIn, "templeprogress-bonuslevel", 0, m_musicPeriod);
    Then(TTallyAction::SetLcd, "finalscorelcd", BonusFinalScore(levelScore, timeBonus));
    m_steps.Do([this, showRank] {
        m_phase = kFinished;
        if (showRank)
            Do(TTallyAction::FadeIn, "showrank", 0, GetPauseLength());
        Do(TTallyAction::Retag, "additionabort-menu", 0, 0, {}, "backtomainmenu");
    });
}

} // namespace NoNo
