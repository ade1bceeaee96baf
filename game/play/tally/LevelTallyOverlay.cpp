#include "game/play/tally/LevelTallyOverlay.h"

#include <algorithm>

#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/CurrentLevelProgress.h"
#include "game/model/GameProgress.h"
#include "game/play/tally/LevelTallyRows.h"
#include "game/play/tally/TempleProgressMeter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// The room one row of the tally takes.
constexpr int32_t kRowStep = 54;

// Every row waits hidden for its turn; one left out leaves no gap below it.
void HideRows(GFX::TCompositeBlitter& overlay, const std::array<TLevelTallyRow, 5>& rows)
{
    int32_t gap = 0;
    for (const TLevelTallyRow& row : rows)
        for (const char* tag : {row.label, row.lcd})
            if (GFX::TBlitter* element = overlay.FindByTag(tag)) {
                element->Hide(0);
                if (gap != 0) {
                    // A new element has its motor's position once it has been brought to the frame time.
                    element->GetCurrentRect();
                    const GFX::TMyPoint at = element->GetMotorPosition();
                    element->SetPosition(GFX::TMyPoint{at.x, at.y - gap});
                }
                if (!row.runs && tag == row.lcd)
                    gap += Scaled(kRowStep);
            }
}

} // namespace

TTallyRecordFacts TLevelTallyOverlay::ReadRecord(TGameProgress* progress, int32_t levelIndex)
{
    TTallyRecordFacts record;
    if (progress == nullptr)
        return record;
    const THighScore best = progress->GetBestForLevel(levelIndex);
    // The table's empty row (no record yet) has no score: none to beat.
    record.previousBest = std::max(best.score, 0);
    record.previousHolder = std::string(best.name);
    record.playerName = progress->GetPlayerName();
    return record;
}

std::optional<TLevelTallySequence::TSetup> TLevelTallyOverlay::Open(GFX::TCompositeBlitter& screen, const TLevel& level,
                                                                    GFX::TBlitter* timeDisplay)
{
    GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    if (factory == nullptr || factory->FindIndexedElement(kScreenName) == nullptr)
        return std::nullopt;
    GFX::TCompositeBlitter* overlay = factory->CreateScreen(kScreenName, screen, kDepth);
    if (overlay == nullptr)
        return std::nullopt;
    // The arcade's shorter tablet would darken the carving behind the upper rows.
    if (GFX::TBlitter* arcadeTablet = overlay->FindByTag("tallypanel-arcade"))
        arcadeTablet->Hide(0);
    const TCurrentLevelProgress& progress = *level.progress;
    TLevelTallySequence::TSetup setup;
    setup.overlay = overlay;
    setup.tallies = level.tallies;
    setup.rows = PlanLevelTallyRows(progress.score, level.tallies, progress.glueLeft, progress.clean != 0);
    HideRows(*overlay, setup.rows);
    // The temple's progress so far, before this level counts.
    TTempleProgressMeter meter(*overlay);
    if (meter.IsPresent()) {
        meter.Prepare(level.levelsSolved.value_or(0));
        PlayScreenSample("progressmeter.ogg");
    }
    if (auto* label = dynamic_cast<GFX::TFontBlitter*>(overlay->FindByTag("levelcompletelabel")))
        label->SetText(GFX::TranslateText("Level Solved!"));
    if (timeDisplay != nullptr)
        timeDisplay->FadeOutDelayed(400, 0);
    setup.recordText = dynamic_cast<GFX::TFontBlitter*>(overlay->FindByTag("highscore"));
    if (setup.recordText != nullptr)
        setup.recordText->Hide(0);
    // The rank screen is offered once the player holds a rank worth showing.
    setup.rankButton = overlay->FindByTag("showrank");
    if (setup.rankButton != nullptr)
        setup.rankButton->Hide(0);
    return setup;
}

} // namespace NoNo
