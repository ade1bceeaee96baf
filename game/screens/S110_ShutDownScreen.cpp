/*
 * Two timed picture screens, each of which starts timer 0 on entry and is left by its tick. The
 * farewell screen raises its stored count while it is built, shows the picture that follows from
 * it and quits the host on the tick. The splash screen puts the main menu in its place instead.
 */
#include "game/screens/S110_ShutDownScreen.h"

#include <cstdlib>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StringUtils.h"
#include "engine/host/GameBase.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S110_ShutDownScreen::S110_ShutDownScreen() : TSimpleMenuState("s110_shutdownscreen") {}

// In C++ a remainder takes the sign of the dividend, so 2 is added to keep negative counts in
// range: 4 gives picture 1, 5 gives 2, and -3 goes through -1 and 1 to 2.
std::string S110_ShutDownScreen::PictureForCount(int64_t count)
{
    const int64_t picture = (count % 2 + 2) % 2 + 1;
    return "shutdown-vantorel" + std::to_string(picture);
}

void S110_ShutDownScreen::BuildScreen()
{
    TSimpleMenuState::BuildScreen();
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr || GetScreen() == nullptr)
        return;
    host->GetSettings().Register(kCountSetting, "0");
    const int64_t stored = std::strtoll(host->GetSettings().Get(kCountSetting).c_str(), nullptr, 10);
    host->GetSettings().Set(kCountSetting, IntToString(stored + 1));
    // The count is read back after it has been raised, so a stored 4 becomes 5 and shows
    // "shutdown-vantorel2". Text that is no number reads as 0.
    const int64_t count = std::strtoll(host->GetSettings().Get(kCountSetting).c_str(), nullptr, 10);
    GetBlitter(PictureForCount(count))->Show(0);
}

void S110_ShutDownScreen::OnEntered()
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Farewell screen shown");
    AddTimer(0, GFX::TMyTime::FromMilliseconds(kShowMilliseconds), true);
}

void S110_ShutDownScreen::OnTimer(const GFX::TMyTime& /*time*/, int /*timerId*/)
{
    if (GFX::TGameBase* host = GetScreenHost())
        host->Quit();
}

S400_SplashScreen::S400_SplashScreen() : TSimpleMenuState("s400_splashscreen") {}

void S400_SplashScreen::OnEntered()
{
    AddTimer(0, GFX::TMyTime::FromMilliseconds(S110_ShutDownScreen::kShowMilliseconds), true);
}

void S400_SplashScreen::OnTimer(const GFX::TMyTime& /*time*/, int /*timerId*/)
{
    // Periodic: only the first tick leads on.
    if (FindTimer(0) == nullptr || GetScreen() == nullptr || GetScreen()->IsObsolete())
        return;
    ChangeState(std::make_shared<S3_MainMenu>());
    // The mark is what the check above looks for, so a later tick cannot ask for a second menu.
    GetScreen()->MarkObsolete();
}

} // namespace NoNo
