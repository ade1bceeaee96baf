#include "game/screens/S0_LoadingResources.h"

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/host/GameBase.h"
#include "engine/host/PlayTransition.h"
#include "engine/host/SimpleFadeTransition.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResManager.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/ScreenElements.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S0_LoadingResources::S0_LoadingResources(std::shared_ptr<TAbstractState> successor)
    : TSimpleMenuState("s0_loadingscreen"), m_successor(std::move(successor))
{
}

S0_LoadingResources::~S0_LoadingResources() = default;

void S0_LoadingResources::OnEnter()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    if (GFX::TBlitManager* root = host->GetBlitManager())
        root->RemoveAllChildren();
    if (GFX::TResManager* resources = GFX::TResManager::GetSingleton())
        resources->DestroyAllResources();

    const float scale = GetScreenScale();
    host->BuildResources("resources-loadingwindow.krc", false, scale, nullptr, false);
    GFX::StartupTimeline::Mark("resources-loadingwindow.krc");
    // The cursors were unloaded with everything else; they keep their own size at every scale.
    host->BuildResources("numerics.krc", false, 1.0f, nullptr, false);
    // Choosing the cursor also puts the software cursor back on the emptied screen.
    SetGameCursor("hourglass");
    GFX::StartupTimeline::Mark("numerics.krc");

    BuildScreen();
    GFX::StartupTimeline::Mark("loading screen script");
    if (GetScreen() == nullptr)
        GFX::ReportMissingBlitter("loadingprogressbar", GetScreenName());
    const TLoadingScreenElements elements = TLoadingScreenElements::From(*GetScreen());
    elements.startLogo->MarkObsolete();
    elements.publisherLogo->MarkObsolete();
    KeepLanguageElement(*this, "logo");

    const GFX::TMyTime start = GFX::TMyTime::Now();
    m_progress = elements.progress;
    m_progress->SetValue(0);
    host->DoFrame(false, false, false);
    m_progress->SetMaximum(kProgressMaximum);
    m_progress->SetValue(0);

    m_steps.Clear();
    // One script a frame: the main loop draws the bar and answers the game's end between them. The
    // first waits for a frame too, so that a quit that came with the window is answered before any.
    m_painting = true;
    for (const char* script : kPaintedScripts) {
        m_steps.NextFrame();
        m_steps.Do([this, script] { Paint(script); });
    }
    m_steps.Do([this] {
        m_painting = false;
        // The hold counts from now: the painting took frame time of its own.
        m_steps.EndWait();
    });
    // The window stays up for its least time from when it appeared; the main loop's frames count
    // the rest down.
    const GFX::TMyTime end = GFX::TMyTime::PlusMilliseconds(start, kMinimumMilliseconds);
    m_steps.Wait([end] { return int32_t(end.ToMilliseconds() - GFX::TMyTime::Now().ToMilliseconds()); });
    m_steps.Do([this] { HandOver(); });
    // A quit asked for while the pictures load has put the farewell in line already (or ended the
    // game at once); handing over to the successor would put it out of line again, and the game
    // would never end.
    m_steps.StopWhen([this] { return IsSuperseded(); });
    m_steps.Start();
}

void S0_LoadingResources::OnLeave(bool& keepScreen)
{
    TSimpleMenuState::OnLeave(keepScreen);
    m_steps.Stop();
    m_painting = false;
    m_progress = nullptr;
}

void S0_LoadingResources::Paint(const char* script)
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    host->BuildResources(script, m_forceRebuild, GetScreenScale(), m_progress, false);
    GFX::StartupTimeline::Mark(script);
}

bool S0_LoadingResources::IsSuperseded() const
{
    const GFX::TGameBase* host = GetScreenHost();
    const GFX::TMenuStateManager* manager = GetMenuStateManager();
    return (host != nullptr && host->IsQuitRequested()) || (manager != nullptr && manager->HasPendingSwitch());
}

void S0_LoadingResources::HandOver()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    GFX::StartupTimeline::Mark("loading screen held");
    // Gone at once, without a fade; leaving the state takes it out of the tree.
    if (GFX::TCompositeBlitter* screen = GetScreen())
        screen->Hide(0);
    if (GFX::TBlitSurface* surface = host->GetScreenSurface())
        GFX::SetDefaultTransition(std::make_shared<GFX::TSimpleFadeTransition>(surface, 3, 800));
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        GFX::StartupTimeline::WriteToMainLog();
        log->WriteLine("Loading screen done");
    }
    if (TAbstractStateManager* manager = GetManager())
        manager->ChangeState(m_successor);
    host->RequestFrameBy(GFX::TMyTime::Now());
}

} // namespace NoNo
