#include "game/app/Application.h"

#include <SDL/SDL.h>
#include <chrono>
#include <cstdio>
#include <wx/evtloop.h>
#include <wx/log.h>

#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/host/GameBase.h"
#include "engine/host/ProgramLanguage.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/ScreenMode.h"
#include "game/app/InstanceBoxes.h"
#include "game/app/NonoGameControl.h"
#include "game/app/WxMessageBoxPresenter.h"
#include "game/screens/NoNoStateFactory.h"
#include "platform/TerminationSignal.h"
#include "platform/Watchdog.h"
#include "platform/wx/DialogsOnTermination.h"
#include "platform/wx/SingleInstance.h"
#include "platform/wx/WindowRaise.h"

wxIMPLEMENT_APP_NO_MAIN(CMyWxApp3_wxstaticApp);

namespace {
const char* const kSettingsKeyPath = "Software\\velmoor\\non";
const char* const kGameName = "Marrowdale";
// How long a new copy waits for the running one to answer its knock: long enough for a copy that is busy
// loading, short enough that a player who started the game sees something soon.
constexpr std::chrono::seconds kKnockPatience{5};

} // namespace

CMyWxApp3_wxstaticApp::CMyWxApp3_wxstaticApp() : m_messageBoxPresenter(std::make_unique<NoNo::TWxMessageBoxPresenter>())
{
}

CMyWxApp3_wxstaticApp::~CMyWxApp3_wxstaticApp()
{
    m_instanceLink.reset();
    // A start that ended in OnInit never reaches OnExit.
    GFX::TService<GFX::IMessageBoxPresenter>::Withdraw(*m_messageBoxPresenter);
}

void CMyWxApp3_wxstaticApp::DescribeCommandLine(wxCmdLineParser& parser)
{
    parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
    parser.AddSwitch("", "verbose", "generate verbose log messages");
    parser.AddOption("l", "lang", "the override language (optional). Possible values: en,de");
    parser.AddOption("", "start-screen",
                     "for developers: the screen after the loading screen, by its state-factory key (optional). "
                     "Possible values: " +
                         NoNo::DescribeStartScreenKeys());
    parser.AddOption("", "screen-size",
                     "for developers: the screen size instead of the one chosen from the machine's speed "
                     "(optional); the environment variable MARROWDALE_SCREEN_SIZE does the same. "
                     "Possible values: 640x480,800x600,1024x768");
}

void CMyWxApp3_wxstaticApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    DescribeCommandLine(parser);
}

bool CMyWxApp3_wxstaticApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    // --verbose asks for the game's developer lines in the main log. The toolkit reads the same switch for
    // its own chatter, which it would hold back and show in a box when the game ends, keeping it open.
    GFX::SetDeveloperLogLines(parser.Found("verbose"));
    wxLog::SetVerbose(false);
    wxString language;
    if (parser.Found("l", &language))
        GFX::TProgramLanguage::SetOverride(language.ToStdString());
    wxString startScreen;
    if (parser.Found("start-screen", &startScreen)) {
        if (!NoNo::IsAvailableStartScreenKey(startScreen.ToStdString())) {
            std::fprintf(stderr, "marrowdale: unknown start screen \"%s\"; possible values: %s\n",
                         startScreen.ToStdString().c_str(), NoNo::DescribeStartScreenKeys().c_str());
            return false;
        }
        m_startScreen = startScreen.ToStdString();
    }
    // A size the game cannot show is reported when the screen opens, which then takes its usual size.
    wxString screenSize;
    if (parser.Found("screen-size", &screenSize))
        GFX::SetRequestedScreenSize(screenSize.ToStdString());
    return true;
}

void CMyWxApp3_wxstaticApp::BringWindowForward()
{
    if (GFX::TSDLGameBase::GetSingleton() != nullptr)
        platform::RaiseSdlWindow();
}

void CMyWxApp3_wxstaticApp::LogLockTrouble() const
{
    TMainLogFile* log = TMainLogFile::GetSingleton();
    if (log == nullptr)
        return;
    if (!m_instanceLink->GetLockNotice().empty())
        log->WriteLine("Single-instance lock: " + m_instanceLink->GetLockNotice());
    if (!m_instanceLink->GetLockProblem().empty())
        log->WriteLine("Started without a single-instance lock: " + m_instanceLink->GetLockProblem());
    if (m_instanceLink->IsAnotherRunning())
        log->WriteLine("Started beside another copy that holds the single-instance lock but does not answer");
}

bool CMyWxApp3_wxstaticApp::OnInit()
{
    SetVendorName("Vantorel");
    SetAppName(kGameName);

    m_instanceLink =
        std::make_unique<platform::SingleInstanceLink>(std::string(kGameName) + "-" + platform::GetUserId(), kGameName);
    const bool withoutLock = !m_instanceLink->GetLockProblem().empty();
    // Also with the lock taken: a copy started while the lock's place changed holds another one, but
    // still answers. Nobody there costs no wait.
    const platform::KnockAnswer answer = m_instanceLink->NotifyRunningInstance(kKnockPatience);
    // The program ends quietly, with success: OnRun finds no game to run.
    if (answer == platform::KnockAnswer::Answered) {
        m_instanceLink.reset();
        return true;
    }

    GFX::InstallFatalErrorRoad();
    GFX::TService<GFX::IMessageBoxPresenter>::Register(*m_messageBoxPresenter);

    if (!wxApp::OnInit())
        return false;
    GFX::StartupTimeline::Mark("toolkit");

    // Told once the command line has named the language. A copy that does not answer may be stopped
    // and go on later, when two copies would write the same profiles: the player decides.
    if (answer == platform::KnockAnswer::Silent) {
        if (!NoNo::AskToStartBesideSilentCopy()) {
            m_instanceLink.reset();
            return true;
        }
    } else if (withoutLock) {
        NoNo::TellStartingWithoutLock(m_instanceLink->GetLockProblem());
    }
    // From here on this copy answers the knocks of later ones, also in place of a copy that does not.
    // The knock arrives on the link's own thread; the window is raised on this one.
    m_instanceLink->StartServer([this] { CallAfter([this] { BringWindowForward(); }); });

    // No parachute: SDL would put its own signal handlers over the crash handler.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
        throw TFatalException(std::string("Unable to Initialize SDL Subsystem. Error :") + SDL_GetError());
    // After SDL, whose own handlers would only queue a quit event that the toolkit's dialogs and the
    // game's inner frame loops never look at: every loop looks at the request itself.
    platform::CatchTerminationSignals();
    m_dialogsOnTermination = std::make_unique<platform::DialogsEndOnTermination>();
    GFX::StartupTimeline::Mark("SDL video");

    // The window set-up can wait inside the video library for a pointer grab that another program
    // holds, deaf to SIGTERM: after a generous time the game says so and ends instead of hanging.
    std::unique_ptr<GFX::TSDLGameBase> host;
    {
        constexpr int kWindowSetUpSeconds = 300;
        const platform::Watchdog watch(kWindowSetUpSeconds,
                                       "marrowdale: the game window could not be set up in " +
                                           std::to_string(kWindowSetUpSeconds) +
                                           " seconds (does another program hold the mouse?); the game ends");
        host = std::make_unique<GFX::TSDLGameBase>(kSettingsKeyPath);
    }
    LogLockTrouble();
    m_gameControl =
        std::make_unique<NoNo::TNonoGameControl>(std::move(host), std::make_unique<NoNo::TNoNoStateFactory>());
    m_gameControl->SetStartScreen(m_startScreen);
    m_gameControl->StartFirstScreens();
    GFX::StartupTimeline::Mark("game control");
    return true;
}

int CMyWxApp3_wxstaticApp::OnRun()
{
    // A second copy has handed over to the first and ends with success.
    if (!m_gameControl)
        return 0;
    // The SDL loop is the main loop; the toolkit's own events (the single-instance link) are
    // dispatched once per pass.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    GFX::TSDLGameBase* host = m_gameControl ? m_gameControl->GetGameBase() : nullptr;
    if (host != nullptr) {
        host->SetIdleHook([&loop] {
            while (loop.Pending())
                loop.Dispatch();
            if (wxTheApp != nullptr)
                wxTheApp->ProcessPendingEvents();
        });
        host->RunMainLoop();
        host->SetIdleHook(nullptr);
    }
    m_gameControl.reset();
    m_dialogsOnTermination.reset();
    SDL_Quit();
    return 0;
}

int CMyWxApp3_wxstaticApp::OnExit()
{
    m_dialogsOnTermination.reset();
    GFX::TService<GFX::IMessageBoxPresenter>::Withdraw(*m_messageBoxPresenter);
    return wxApp::OnExit();
}

bool CMyWxApp3_wxstaticApp::OnExceptionInMainLoop()
{
    throw; // handled by OnUnhandledException
}

void CMyWxApp3_wxstaticApp::OnUnhandledException()
{
    // A fatal exception has already written its crash report and started the crash-report
    // program from its constructor; what is left is to end with a failure code.
    try {
        throw;
    } catch (const TGeneralException& e) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
            log->WriteLine("Ending after an unhandled exception: " + e.GetMessage());
            log->Flush();
        }
        std::fprintf(stderr, "marrowdale: %s\n", e.GetMessage().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowdale: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "marrowdale: unknown exception\n");
    }
}
