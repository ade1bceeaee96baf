#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/screens/TimedSteps.h"

namespace NoNo {

struct TProfileState;

// One thing the end tallies do on screen, named by the overlay's element tags.
enum class TTallyAction
{
    SwipeGlow,        // along tag, the line reaching to the right edge of other; ms, rate
    PlaySample,       // text: the sample
    FadeIn,           // tag over ms
    SetLcd,           // tag to value at once
    CountLcd,         // tag counts to value over ms
    MultiplierFormat, // tag shows "x" before its number
    SetText,          // tag shows text
    FlyGemsUp,        // the collected gems fly up over ms, not waited for
    Retag,            // the element tagged tag, when present, is tagged other
    MoveUp,           // tag rises by value pixels (already scaled)
    SlideInMeter,     // the temple progress meter slides in and fills
    BonusGlows,       // the three rotating glows behind the temple progress
    FastForwardTime,  // the time display runs down value seconds over ms
    PlaceAt,          // tag stands at (x, y), unscaled
};

struct TTallyStep
{
    TTallyAction action = TTallyAction::PlaySample;
    std::string tag;
    std::string other;
    std::string text;
    int64_t value = 0;
    int32_t ms = 0;
    float rate = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
};

// The screen the tallies play on. The waits between the steps pass frame by frame, with input, so
// the overlay's buttons reach the tallies' click handler meanwhile.
class ITallyStage
{
public:
    virtual ~ITallyStage() = default;
    virtual void Perform(const TTallyStep& step) = 0;
    // A wait of so many milliseconds begins.
    virtual void OnWait(int32_t /*milliseconds*/) {}
    // How long until the music's next sync point (0 without music).
    virtual int32_t UntilMusicSync() const { return 0; }
};

// The end of a run of the collapse arcade and of a bonus level: the level score counts up, then
// the stage multiplier (arcade) or the time-left bonus (bonus level), then the final score. The
// pacing follows the music period; a first click hurries, a second leaves. The game screen's frames
// drive the steps (Advance); RunArcade and RunBonus run them at once for a caller without frames.
class TEndTallies
{
public:
    enum TPhase : int32_t
    {
        kNormal = 0,
        kHurried = 1,
        kLeaving = 2,
        kFinished = 3,
    };
    enum class TClick
    {
        Hurry, // the waits shorten; the current one ends
        Leave, // nothing more happens; the caller leaves for the next screen
    };

    static constexpr int32_t kDefaultMusicPeriod = 480;
    static constexpr int32_t kHurriedPause = 75;

    // musicPeriod: one sync pattern of the music, taken once at the start (480 without music).
    TEndTallies(ITallyStage& stage, int32_t musicPeriod);

    // The lines under the bonus level's final score. rankTitle gives the title of a rank number.
    static std::string HighScoreText(const TProfileState& profile,
                                     const std::function<std::string(int32_t)>& rankTitle);
    // The bonus level's final score goes to the player's total; the quest's progress stays as it is.
    static void AddToTotalScore(TProfileState& profile, int32_t finalScore);

    // The click on "additionabort" (or the relabelled menu button); nothing while leaving.
    std::optional<TClick> OnAbortClick();
    int32_t GetPhase() const { return m_phase; }

    int32_t GetMusicPeriod() const { return m_musicPeriod; }
    int32_t GetCountTime() const { return 3 * m_musicPeriod; }
    // Read anew at each use, so a click during the tallies shortens every later step.
    int32_t GetStepTime() const;
    int32_t GetPauseLength() const;

    // Start the tallies; the first steps run at once, the rest as the frames call Advance.
    void StartArcade(int32_t levelScore, int32_t stage);
    // raise: how far (in pixels, negative upwards) the final rows move to close the gap of the
    // rows a bonus level has not.
    void StartBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                    int32_t raise);
    // The frame clock's call.
    void Advance() { m_steps.Advance(); }
    // The rest at once, waits skipped.
    void RunToEnd() { m_steps.RunToEnd(); }
    // The screen goes: nothing more happens.
    void Detach() { m_steps.Stop(); }
    bool IsRunning() const { return m_steps.IsRunning(); }

    // The whole tallies at once; both return false when the player left during them.
    bool RunArcade(int32_t levelScore, int32_t stage);
    bool RunBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                  int32_t raise);

private:
    void Do(TTallyAction action, const std::string& tag = {}, int64_t value = 0, int32_t ms = 0,
            const std::string& text = {}, const std::string& other = {}, float rate = 0.0f);
    // A step that does this when its turn comes.
    void Then(TTallyAction action, const std::string& tag = {}, int64_t value = 0, int32_t ms = 0,
              const std::string& text = {}, const std::string& other = {}, float rate = 0.0f);
    void Glow(const std::string& label, const std::string& lcd);
    void Pause();
    void Begin();
    void Opening();
    void LevelScoreRow(int32_t levelScore);
    void AddArcade(int32_t levelScore, int32_t stage);
    void AddBonus(int32_t levelScore, int32_t timeBonus, const std::string& highScoreText, bool showRank,
                  int32_t raise);

    ITallyStage& m_stage;
    int32_t m_musicPeriod;
    int32_t m_phase = kNormal;
    TTimedSteps m_steps;
};

} // namespace NoNo
