/*
 * Plays a sprung trap or a smashed gem as a queue of timed steps and hands the board back at the
 * end. A trap queues everything in one call: its effects, the release of the board, then the
 * callbacks collected by WhenOver. A smashed gem takes two calls: GemBroken starts the spin,
 * shards and glue and takes the board's focus, and GlueUsed has to follow to queue the wait and
 * the release. m_mending carries that debt from the one to the other.
 */
#include "game/play/effects/MishapPresenter.h"

#include <memory>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/effects/GluePotFade.h"
#include "game/play/effects/SmashedGem.h"
#include "game/play/effects/TrapEffects.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// Clicks made meanwhile are dropped.
void DropClicks()
{
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
}

// In front of what the professor's screen holds.
constexpr int32_t kGluePotsLabelDepth = 0;
constexpr int32_t kGluePotsLabelFadeMs = 500;

} // namespace

GFX::TBlitter* TMishapPresenter::GluePot(int32_t index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || std::size_t(index) >= m_elements.gluePots.size())
        return nullptr;
    return m_elements.gluePots[std::size_t(index)];
}

void TMishapPresenter::Run()
{
    // The steps reach into the screen, so they end once its stage is gone.
    m_steps.StopWhen([this] { return m_screen.MishapStage() == nullptr; });
    m_steps.Start();
    if (GetScreenHost() == nullptr)
        m_steps.RunToEnd();
}

void TMishapPresenter::WhenOver(TThen then)
{
    if (!then)
        return;
    if (!m_steps.IsRunning()) {
        then();
        return;
    }
    m_whenOver.push_back(std::move(then));
}

void TMishapPresenter::Forget()
{
    m_steps.Clear();
    m_whenOver.clear();
    m_mending = false;
}

void TMishapPresenter::TrapTriggered(TBoardField& field, int32_t penaltySeconds)
{
    TBoardVisuals* visuals = m_screen.MishapBoardVisuals();
    if (visuals == nullptr)
        return;
    if (visuals->IsTutorialRunning() || m_screen.MishapStage() == nullptr) {
        visuals->RevealTrap(field);
        return;
    }
    // A mishap still playing is cut short here, but the callbacks waiting for it stay in
    // m_whenOver and run after this one.
    m_steps.Clear();
    TTrapEffects::Spring(m_steps, {*m_screen.MishapStage(), m_screen.GetBoard(), *visuals, GetScreenScale()}, field,
                         penaltySeconds);
    ReleaseBoard();
    Run();
}

void TMishapPresenter::GemBroken(TBoardField& field, int32_t glueLeft)
{
    // With glue left the gem is mended at once; without, the level is lost and the board stays.
    if (glueLeft > 0)
        field.RefreshVisual();
    GFX::TCompositeBlitter* screen = m_screen.MishapStage();
    TBoardVisuals* visuals = m_screen.MishapBoardVisuals();
    if (screen == nullptr || visuals == nullptr)
        return;
    TBoard& board = m_screen.GetBoard();
    visuals->AnimateRotate360(field, GFX::TMyTime::Now(), true, GFX::TEaseInOutTIF::kEaseOut, kGemSpinMs);
    TSmashedGem::Break(*screen, FieldCentre(field), field.GetState(), CellSizeOf(board), GetScreenScale());
    // The last pot still full gives the glue: with glueLeft 3 it is pot 2, the one GlueUsed(2)
    // then fades.
    GFX::TBlitter* pot = glueLeft > 0 ? GluePot(glueLeft - 1) : nullptr;
    if (pot == nullptr)
        return;
    TSmashedGem::StreamGlue(*screen, pot->GetHotspotPoint(GFX::THotspot::TopMiddle), FieldCentre(field),
                            GetScreenScale());
    // The tutorials mend without holding the board.
    if (visuals->IsTutorialRunning())
        return;
    TBoardView(board).PlayHintsVisible(true, nullptr, &field);
    // Set only once the board is held, so GlueUsed releases nothing in a tutorial or where no pot
    // was found.
    m_mending = true;
}

void TMishapPresenter::GlueUsed(int32_t glueLeft)
{
    if (GFX::TBlitter* pot = GluePot(glueLeft))
        TGluePotFade::Start(*pot);
    // Reading the flag also clears it: one smashed gem leads to one release, and other calls just
    // fade their pot.
    if (!std::exchange(m_mending, false))
        return;
    // The glue flies to the gem while the board waits, once it has focused.
    m_steps.Clear();
    WaitForBoard();
    m_steps.Wait(kMendMs);
    ReleaseBoard();
    Run();
}

void TMishapPresenter::WaitForBoard()
{
    TBoard& board = m_screen.GetBoard();
    // The view is made anew for each test; the step keeps only a reference to the board, which
    // must outlive it.
    m_steps.WaitWhile([&board] { return TBoardView(board).IsPlaying(); }, kBoardFocusLimitMs);
}

void TMishapPresenter::ReleaseBoard()
{
    // Dropped before the release, whose frames take input again.
    m_steps.Do([this] {
        DropClicks();
        if (!m_screen.ProfessorHoldsBoard())
            TBoardView(m_screen.GetBoard()).PlayHintsVisible(false, nullptr, nullptr);
    });
    WaitForBoard();
    m_steps.Do([this] {
        // The list is emptied before the first call, so a callback that adds to it does not
        // disturb this loop.
        for (const TThen& then : std::exchange(m_whenOver, {}))
            then();
    });
}

void TMishapPresenter::PointOutGluePots(int32_t glueLeft)
{
    GFX::TCompositeBlitter* screen = m_screen.MishapStage();
    if (screen == nullptr)
        return;
    GFX::TMyRect pots;
    for (int32_t i = 0; i < glueLeft; ++i)
        if (GFX::TBlitter* pot = GluePot(i))
            pots = GFX::UniteRects(pots, pot->GetCurrentRect());
    // Still empty when glueLeft is 0 or no pot was found: then there is nothing to point at.
    if (GFX::IsRectEmpty(pots))
        return;
    GFX::TCompositeBlitter* professor = m_screen.ProfessorStage();
    GFX::TCompositeBlitter& parent = professor != nullptr ? *professor : *screen;
    const int32_t middle = pots.origin.y + pots.height / 2;
    TButtonHighlight::Show(parent, {pots.origin.x + pots.width / 2, middle}, kGluePotsRingTag);
    // Beside the pots rather than above them, where a large board's last row may reach.
    auto* label = new GFX::TFontBlitter(
        &parent, kGluePotsLabelDepth, "mediumrio", GFX::TranslateText("Magic Glue"),
        std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{pots.origin.x + pots.width + Scaled(12), middle}),
        GFX::THotspot::LeftMiddle);
    label->SetTag(kGluePotsLabelTag);
    if (professor == nullptr) {
        label->FadeOutDelayed(kGluePotsLabelFadeMs, kGluePotsLabelMs);
        // The fade starts at 9000 ms and takes 500, so the label goes at 9500, fully faded.
        label->DisposeAfter(kGluePotsLabelMs + kGluePotsLabelFadeMs);
    }
    m_screen.PlaySound("highlightbutton2.ogg");
}

} // namespace NoNo
