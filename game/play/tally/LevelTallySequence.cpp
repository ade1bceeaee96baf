/*
 * Runs the tally as a small state machine on a step clock. Advance() runs the steps that are due;
 * a row goes through ShowRow(), StartCount() and repeated CountOn() calls, then NextRow() picks
 * another row or moves on to the record text and Close(). m_step says what runs next, while
 * m_phase says how fast and whether the player has left. Showing the professor can run frames
 * inside a step, so state is set before such calls and checked again after them.
 */
#include "game/play/tally/LevelTallySequence.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/ReentryGuard.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/play/effects/GluePotFade.h"
#include "game/play/effects/SwipeGlowSweep.h"
#include "game/play/professor/TallyProfessorPlace.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/tally/PerfectBadge.h"
#include "game/play/tally/TallyRemarks.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

// The meter is built from m_setup, not from the parameter, which has been moved from by then. This
// needs m_setup declared before m_meter and an overlay that is not null.
TLevelTallySequence::TLevelTallySequence(ILevelTallyScreen& screen, TSetup setup)
    : m_screen(screen), m_setup(std::move(setup)), m_meter(*m_setup.overlay)
{
}

void TLevelTallySequence::Start()
{
    m_phase = TLevelTallyPhase::Counting;
    m_row = 0;
    m_step = TStep::RowAppears;
    m_clock.Restart();
    NextRow();
    Advance();
}

void TLevelTallySequence::Advance()
{
    // A step that shows the professor runs frames of its own, whose frame calls come back here.
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    // The conditions are tested again after each step, because a step may end in a click that
    // leaves or in Detach(). A step that sets no new wait lets the next one follow in the same
    // call.
    while (m_step != TStep::Finished && m_phase != TLevelTallyPhase::Left && m_setup.overlay != nullptr &&
           m_clock.IsDue())
        RunStep();
    if (GFX::TGameBase* host = GetScreenHost(); host != nullptr && IsRunning())
        host->RequestFrameBy(m_clock.Due());
}

void TLevelTallySequence::OnAbortClick()
{
    switch (m_phase) {
    case TLevelTallyPhase::Counting:
        m_phase = TLevelTallyPhase::Hurried;
        RelabelMenuToLeave();
        // The wait under way ends at once.
        m_clock.Restart();
        break;
    case TLevelTallyPhase::Hurried:
    case TLevelTallyPhase::Done:
        // Phase and step are closed before the screen is called, so a frame call arriving from
        // inside it finds nothing to run.
        m_phase = TLevelTallyPhase::Left;
        m_step = TStep::Finished;
        m_screen.LeaveForNextScreen();
        break;
    case TLevelTallyPhase::Left:
        break;
    }
}

void TLevelTallySequence::Detach()
{
    m_setup.overlay = nullptr;
    m_setup.recordText = nullptr;
    m_setup.rankButton = nullptr;
    m_step = TStep::Finished;
}

void TLevelTallySequence::RunStep()
{

    switch (m_step) {
    case TStep::RowAppears:
        ShowRow();
        break;
    case TStep::CountStarts:
        StartCount();
        break;
    case TStep::Counting:
        CountOn();
        break;
    case TStep::RecordText:
        ShowRecordText();
        break;
    case TStep::Closing:
        Close();
        break;
    case TStep::Finished:
        break;
    }
}

void TLevelTallySequence::RelabelMenuToLeave()
{
    GFX::TCompositeBlitter* screen = m_screen.LevelEndStage();
    // Once renamed, the button is no longer found under the old tag, so a second call, as when
    // Close() follows a hurried tally, changes nothing.
    if (GFX::TBlitter* menu = screen != nullptr ? screen->FindByTag("additionabort-menu") : nullptr)
        menu->SetTag("backtomainmenu");
}

GFX::TBlitter* TLevelTallySequence::Element(const char* tag) const
{
    return m_setup.overlay != nullptr ? m_setup.overlay->FindByTag(tag) : nullptr;
}

GFX::TLCDBlitter* TLevelTallySequence::RowDisplay() const
{
    // Needs m_row within the array; the steps that use it run only after NextRow() has found a
    // row.
    return dynamic_cast<GFX::TLCDBlitter*>(Element(m_setup.rows[m_row].lcd));
}

void TLevelTallySequence::NextRow()
{
    // With no glue left and a mistake made, the search goes from index 2 past 3 to the final score
    // at 4.
    while (m_row < m_setup.rows.size() && !m_setup.rows[m_row].runs)
        ++m_row;
    m_step = m_row < m_setup.rows.size() ? TStep::RowAppears : TStep::RecordText;
}

void TLevelTallySequence::ShowRow()
{
    const TLevelTallyRow& row = m_setup.rows[m_row];
    GFX::TCompositeBlitter* screen = m_screen.LevelEndStage();
    if (row.badge && screen != nullptr)
        TPerfectBadge::Show(*screen, GetScreenScale(), GetLanguageCode(), m_phase != TLevelTallyPhase::Counting);
    // Set to zero before the row is shown, so the full amount or an old value does not flash up.
    if (GFX::TLCDBlitter* lcd = RowDisplay())
        lcd->SetValue(0);
    for (const char* tag : {row.label, row.lcd})
        if (GFX::TBlitter* element = Element(tag))
            element->Show(Beat());
    // A band of light sweeps down over the row as it appears; the final score's is brighter, and
    // the temple's progress moves on with it.
    if (GFX::TBlitter* label = Element(row.label); label != nullptr && screen != nullptr)
        TSwipeGlowSweep::Along(*screen, *label, Element(row.lcd), row.final ? 800 : Beat(),
                               row.final ? TSwipeGlowSweep::kHighlightRate : TSwipeGlowSweep::kRowRate);
    m_screen.PlaySound("appear2.ogg");
    if (row.final) {
        m_screen.PlaySound("countstage final.ogg");
        if (screen != nullptr)
            m_meter.Advance(*screen, Beat());
    }
    m_step = TStep::CountStarts;
    m_clock.WaitFor(Beat());
}

void TLevelTallySequence::StartCount()
{
    const TLevelTallyRow& row = m_setup.rows[m_row];
    const bool hurried = m_phase != TLevelTallyPhase::Counting;
    m_screen.PlaySound(hurried ? "countscore final turbo.ogg" : "countscore final.ogg");
    // 1440 ms at the normal pace, 160 when hurried, or about 120 and 13 ms for each of the 12
    // steps. The length is fixed here: a click during the count ends the current wait, but the
    // row's remaining steps keep their pace.
    m_countTime = hurried ? kBeatMs / 3 : 3 * kBeatMs;
    // Each pot gets an equal slice of the count. Three pots over 1440 ms fade from 0 to 480, 480
    // to 960 and 960 to 1440. The tag is compared as a string because comparing the pointers would
    // not compare the text.
    if (const int32_t pots = m_screen.GetPlay().GetProgress().glueLeft;
        row.lcd == std::string("glueleftlcd") && pots > 0)
        // The glue left is paid out pot by pot while its bonus counts.
        for (int32_t i = 0; i < pots; ++i)
            if (GFX::TBlitter* pot = m_screen.TallyGluePot(i))
                TGluePotFade::Between(*pot, m_countTime * i / pots, m_countTime * (i + 1) / pots);
    if (TGemCounter* pile = m_screen.GemPile(); pile != nullptr && row.lcd == std::string("tilessolvedlcd"))
        // The found gems fly off while the tiles count.
        pile->FlyUp(m_countTime, false, false);
    m_countStep = 0;
    m_step = TStep::Counting;
    m_clock.WaitFor(std::max(m_countTime / kCountSteps, 1));
}

void TLevelTallySequence::CountOn()
{
    const TLevelTallyRow& row = m_setup.rows[m_row];
    ++m_countStep;
    GFX::TLCDBlitter* lcd = RowDisplay();
    if (m_countStep < kCountSteps) {
        if (lcd != nullptr)
            lcd->SetValue(int32_t(int64_t(row.value) * m_countStep / kCountSteps));
        m_clock.WaitFor(std::max(m_countTime / kCountSteps, 1));
        return;
    }
    // The last step sets the exact value and no new wait, so what comes next can start in the same
    // Advance() call.
    if (lcd != nullptr)
        lcd->SetValue(row.value);
    ++m_row;
    NextRow();
}

void TLevelTallySequence::ShowRecordText()
{
    const TProfileState* player = m_screen.PlayerProfile();
    std::string rankTitle;
    if (const TRankIndex* ranks = RankIndex(); ranks != nullptr && player != nullptr) {
        if (const TRank* rank = ranks->FindRank(player->rank)) {
            rankTitle = rank->title;
            // With no higher rank, m_nextRankPoints keeps its initial -1, the same value as for a
            // rank that is not found.
            if (const TRank* next = ranks->FindRank(player->rank + 1))
                m_nextRankPoints = next->requiredPoints;
        } else {
            // A rank index without the player's rank: the record shows no rank to reach.
            m_nextRankPoints = -1;
        }
    }
    // Set before the early return below, so a tally without a record line still goes on to
    // Close().
    m_step = TStep::Closing;
    GFX::TFontBlitter* recordText = m_setup.recordText;
    GFX::TCompositeBlitter* screen = m_screen.LevelEndStage();
    if (recordText == nullptr || screen == nullptr)
        return;
    TTallyRecordFacts& record = m_setup.record;
    // Only the facts known at the end are filled in; the other fields stay as the setup brought
    // them.
    record.finalScore = m_setup.tallies.finalScore;
    record.languageCode = GetLanguageCode();
    if (player != nullptr) {
        record.totalScore = player->totalScore;
        record.rankIndex = player->rank;
        record.rankTitle = rankTitle;
        record.nextRankPoints = m_nextRankPoints;
    }
    recordText->SetText(FormatTallyRecordText(record));
    recordText->Show(Beat());
    TSwipeGlowSweep::Along(*screen, *recordText, nullptr, 800, TSwipeGlowSweep::kHighlightRate);
    m_clock.WaitFor(Beat());
}

void TLevelTallySequence::Close()
{
    // Set before the professor speaks: a click during his frames then leaves the level instead of
    // hurrying a tally that has already ended.
    m_phase = TLevelTallyPhase::Done;
    m_step = TStep::Finished;
    const TCurrentLevelProgress& level = m_screen.GetPlay().GetProgress();
    if (TProfileState* profile = m_screen.PlayerProfile()) {
        TTallyRemarkFacts facts;
        facts.rankIndex = profile->rank;
        facts.totalScore = profile->totalScore;
        facts.nextRankScore = m_nextRankPoints;
        facts.rankRemarksSaid = TTallyRemarks::RankRemarksSaid(*profile);
        facts.levelMistakes = level.trapsTriggered + level.gemsSmashed;
        facts.columns = m_screen.GetBoard().GetWidth();
        facts.rows = m_screen.GetBoard().GetHeight();
        facts.levelIndex = profile->currentLevel;
        if (const TTallyRemark remark = TTallyRemarks::Choose(facts); remark != TTallyRemark::None) {
            // Noted in the profile before it is shown, so the record stands even if the player
            // leaves during the remark.
            TTallyRemarks::Record(*profile, remark);
            // His home point would put his bubble over the rows he talks about.
            m_screen.RemarkClearOf(TTallyRemarks::Text(remark), TallyRowsToKeepClear(*m_setup.overlay));
        }
    }
    // The professor's frames may have taken the screen away meanwhile.
    if (m_setup.overlay == nullptr)
        return;
    // The profile is fetched anew and the phase tested because the player may have left during the
    // remark; the rank button then stays hidden.
    const TProfileState* player = m_screen.PlayerProfile();
    if (m_setup.rankButton != nullptr && player != nullptr && player->rank >= 2 && m_phase == TLevelTallyPhase::Done)
        m_setup.rankButton->Show(Beat());
    RelabelMenuToLeave();
}

} // namespace NoNo
