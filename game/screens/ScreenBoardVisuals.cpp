/*
 * Builds a board's visuals and ties them to the host through a set of callbacks. The callbacks
 * keep the plain host pointer, so the host must outlive the visuals. Without a host the visuals
 * come back with only sound, height and scale set. The callback set is moved into the visuals
 * last, so changes to it have to come before that.
 */
#include "game/screens/ScreenBoardVisuals.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

std::shared_ptr<TBoardVisuals> MakeScreenBoardVisuals(TBoardLoadingDisplay loadingDisplay)
{
    GFX::TGameBase* host = GetScreenHost();
    auto sound = [](const std::string& name, int32_t speedPercent) {
        if (TSoundPlayer* player = TSoundPlayer::GetSingleton())
            player->PlaySample(name, speedPercent, 100, false);
    };
    const int32_t screenHeight = Scaled(768);
    auto visuals = std::make_shared<TBoardVisuals>(sound, screenHeight);
    visuals->SetSurfaceScale(GetScreenScale());
    if (host == nullptr)
        return visuals;
    visuals->SetSlowMachine(host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow);
    TBoardHost board;
    board.loadScript = [host](const std::string& script, float scale) {
        return host->BuildResources(script, false, scale, nullptr, false);
    };
    board.frameTick = [host]() { host->DoFrame(false, true, false); };
    board.connectFrames = [host](GFX::TTrackableListener& listener, std::function<void()> advance) {
        host->ConnectFrameListener(&listener, std::move(advance));
    };
    board.requestFrameBy = [host](const GFX::TMyTime& due) { host->RequestFrameBy(due); };
    // Shared between the calls of the loading callback, even if the callback is copied: the start
    // stores the cursor and the end restores it. A second start without an end would store the
    // hourglass instead.
    auto remembered = std::make_shared<std::string>();
    board.loading = [host, remembered](bool loading) {
        if (loading) {
            *remembered = GetGameCursor();
            SetGameCursor("hourglass");
            return;
        }
        if (GFX::TBlitManager* root = host->GetBlitManager())
            if (GFX::TBlitter* display = root->FindByTag("loading"))
                display->Hide(0);
        SetGameCursor(*remembered);
    };
    // Without the loading callback a board prepared in the background leaves the visible screen's
    // cursor and "loading" element alone.
    if (loadingDisplay == TBoardLoadingDisplay::Unseen) {
        board.loading = nullptr;
        visuals->SetHintsLogged(false);
    }
    visuals->SetHost(std::move(board));
    return visuals;
}

} // namespace NoNo
