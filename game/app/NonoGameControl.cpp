#include "game/app/NonoGameControl.h"

#include "engine/foundation/LogFile.h"
#include "engine/foundation/StateFactory.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/BlitSurfaceFactory.h"

namespace NoNo {

TNonoGameControl::TNonoGameControl(std::unique_ptr<GFX::TSDLGameBase> host,
                                   std::unique_ptr<GFX::TStateFactory> stateFactory)
    : m_host(std::move(host)), m_stateFactory(std::move(stateFactory))
{
    GFX::TService<GFX::IGameControl>::Register(*this);
    if (m_host) {
        m_host->EnableDrawing();
        GFX::TSDLGameBase* host = m_host.get();
        host->SetSuspendedGameSaver([host] { GFX::SaveSuspendedGameOfCurrentState(*host); });
    }
}

TNonoGameControl::~TNonoGameControl()
{
    GFX::TService<GFX::IGameControl>::Withdraw(*this);
    // The host goes last: its destructor takes down every engine service.
    m_stateFactory.reset();
    m_host.reset();
}

void TNonoGameControl::StartFirstScreens()
{
    if (!m_host || !m_stateFactory)
        return;
    // The loading window's pictures, the fonts and the screens' pictures, at the screen's scale. A
    // script that cannot be built ends the program inside the builder, so no result needs checking.
    const float scale = m_host->GetSurfaceFactory()->GetScaleFactor();
    for (const char* script : {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc"})
        m_host->BuildResources(script, false, scale, nullptr, false);
    // The loading screen and the main menu take this place with the game's screens.
    m_host->GetStateManager().Start(m_stateFactory->CreateState("test"));
}

void TNonoGameControl::RequestQuit()
{
    if (m_quitRequested)
        return;
    m_quitRequested = true;
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Quit requested");
    // The shut-down screen takes this place with the game's screens.
    if (m_host)
        m_host->Quit();
}

void TNonoGameControl::SetMouseCursorByName(const std::string& name)
{
    struct Entry
    {
        const char* name;
        TCursorType cursor;
    };
    static const Entry entries[] = {{"owl", TCursorType::Owl},
                                    {"hand", TCursorType::Hand},
                                    {"hammer", TCursorType::Hammer},
                                    {"hourglass", TCursorType::Hourglass},
                                    {"gem", TCursorType::Gem}};
    for (const Entry& entry : entries)
        if (name == entry.name)
            m_cursor = entry.cursor;
}

} // namespace NoNo
