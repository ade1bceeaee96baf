#pragma once

#include <array>
#include <cstdint>

#include "game/play/rules/LevelTallies.h"
#include "game/play/tally/LevelTallyRows.h"
#include "game/play/tally/LevelTallyScreen.h"
#include "game/play/tally/TallyRecordText.h"
#include "game/play/tally/TempleProgressMeter.h"
#include "game/screens/StepClock.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TFontBlitter;
class TLCDBlitter;
} // namespace GFX

namespace NoNo {

// Where the level-complete tally stands, as the game screen reports it.
enum class TLevelTallyPhase : int32_t
{
    Counting = 0, // the rows count on the music's beat
    Hurried = 1,  // the player asked for speed: short waits, quick counts
    Left = 2,     // the player left; nothing more happens
    Done = 3,     // every row has counted; the buttons lead on
};

// The level-complete tally of a solved level, driven by the game screen's frames: each row fades in,
// waits a beat and counts up on its display, then the record or rank text and the professor's
// remark follow. Every call does one bounded piece and returns; the first click on the tally's
// button hurries the rest, the next leaves the level.
class TLevelTallySequence
{
public:
    struct TSetup
    {
        GFX::TCompositeBlitter* overlay = nullptr;
        std::array<TLevelTallyRow, 5> rows{};
        TLevelTallies tallies;
        TTallyRecordFacts record;
        GFX::TFontBlitter* recordText = nullptr;
        GFX::TBlitter* rankButton = nullptr;
    };

    // Without music the beat is the game's default tempo.
    static constexpr int32_t kBeatMs = 480;
    static constexpr int32_t kHurriedWaitMs = 75;
    static constexpr int32_t kCountSteps = 12;

    TLevelTallySequence(ILevelTallyScreen& screen, TSetup setup);

    // Shows the first row at once.
    void Start();
    // The frame clock's call: runs every step that is due.
    void Advance();
    // "additionabort" or the relabelled menu button: hurries the tally, or leaves once it hurries
    // or has ended.
    void OnAbortClick();
    // The screen goes: the elements the tally points at go with it.
    void Detach();

    TLevelTallyPhase GetPhase() const { return m_phase; }
    bool IsRunning() const { return m_phase == TLevelTallyPhase::Counting || m_phase == TLevelTallyPhase::Hurried; }

private:
    enum class TStep
    {
        RowAppears,
        CountStarts,
        Counting,
        RecordText,
        Closing,
        Finished,
    };

    int32_t Beat() const { return m_phase == TLevelTallyPhase::Counting ? kBeatMs : kHurriedWaitMs; }
    void RunStep();
    void ShowRow();
    void StartCount();
    void CountOn();
    void ShowRecordText();
    void Close();
    // The next row that counts, or the record text after the last.
    void NextRow();
    // The menu button, relabelled while the tally runs, leads off the level again.
    void RelabelMenuToLeave();
    GFX::TBlitter* Element(const char* tag) const;
    GFX::TLCDBlitter* RowDisplay() const;

    ILevelTallyScreen& m_screen;
    TSetup m_setup;
    TTempleProgressMeter m_meter;
    TStepClock m_clock;
    TLevelTallyPhase m_phase = TLevelTallyPhase::Counting;
    TStep m_step = TStep::RowAppears;
    size_t m_row = 0;
    int32_t m_countStep = 0;
    int32_t m_countTime = 0;
    int32_t m_nextRankPoints = -1;
    bool m_advancing = false;
};

} // namespace NoNo
