/*
 * Connects the board with the gem counter that shows its found gems. Make lays out a counter for a
 * level, Restore fills it with the gems already uncovered, and Fly gathers what TGemFlight needs
 * from field, board, counter and host, then hands the launched gem to the counter. Nothing is kept
 * between calls; the counter belongs to the caller.
 */
#include "game/play/effects/GemPile.h"

#include <algorithm>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ResManager.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/Board.h"
#include "game/play/effects/GemFlight.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

std::unique_ptr<TGemCounter> TGemPile::Make(const TGameScreenPlaces& places, int32_t gems)
{
    auto counter = std::make_unique<TGemCounter>(places.gemPile.origin, places.gemPile.width, places.gemPile.height);
    counter->Layout(gems);
    return counter;
}

bool TGemPile::Restore(TGemCounter& counter, TBoard& board, GFX::TCompositeBlitter& parent)
{
    uint32_t found = 0;
    // Only gem fields that also carry the gem mark count; those still covered are left out.
    board.ForEachField([&found](const auto& field) {
        if (field->IsGem() && field->GetMark() == TFieldMark::Gem)
            ++found;
    });
    // A fresh board puts nothing back: it asks for no picture, so none is built for it as it lands.
    if (found == 0)
        return true;
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    // The picture of colour 0 answers for all colours here; the others are not asked for.
    if (resources == nullptr || !resources->HasResource(TGemCounter::GetImageName(TGemCounter::GetColourName(0))))
        return false;
    counter.Fill(found, parent);
    return true;
}

void TGemPile::Fly(TGemCounter& counter, const TBoardField& field, const TBoard& board, GFX::TCompositeBlitter& screen,
                   GFX::TCompositeBlitter& boardLayer)
{
    GFX::TGameBase* host = GetScreenHost();
    TGemFlight::TSetup setup;
    setup.field = FieldCentre(field);
    // Position and depth are read before the gem is added and the count raised, as they describe
    // the slot this gem is to take.
    setup.slot = counter.GetNextPosition();
    setup.slotDepth = counter.GetDepthNumber();
    setup.scale = GetScreenScale();
    // Without a host the flight has a still gem, no glows and the full trail.
    setup.performance = host != nullptr ? host->GetPerformanceLevel() : GFX::TPerformanceLevel::Average;
    // The shorter side must be exactly 5: a 5 by 10 board is small, a 10 by 10 board is not.
    setup.smallBoard = std::min(board.GetWidth(), board.GetHeight()) == 5;
    setup.colour = TGemCounter::GetColourName(DrawRandomNumber());
    // A second number is drawn only where glows are shown, so a gem uses up one or two random
    // numbers depending on the machine.
    if (setup.performance == GFX::TPerformanceLevel::Fast)
        setup.glowChoice = DrawRandomNumber();
    // A host without a player gives null, and the flight is then silent.
    TSoundPlayer* sounds = host != nullptr ? host->GetSoundPlayer() : TSoundPlayer::GetSingleton();
    try {
        const TGemFlight::TParts parts = TGemFlight::Launch(screen, boardLayer, setup, sounds);
        counter.Add(parts.gem);
    } catch (const std::exception& error) {
        // A gem image missing from the resources costs the flight, never the level.
        GFX::WriteMainLogLine("A found gem cannot fly to the pile: " + std::string(error.what()));
    }
    // Outside the try block, so the count keeps up with the board even when no gem was added.
    counter.RaiseFilledCount();
}

} // namespace NoNo
