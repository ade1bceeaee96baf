#pragma once

#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/cmdline.h>

namespace platform {
class DialogsEndOnTermination;
class SingleInstanceLink;
} // namespace platform

namespace NoNo {
class TNonoGameControl;
class TWxMessageBoxPresenter;
} // namespace NoNo

// The game program: one copy per user, the command line, SDL video, the game host and the game
// control; the SDL main loop runs inside OnRun.
class CMyWxApp3_wxstaticApp : public wxApp
{
public:
    CMyWxApp3_wxstaticApp();
    ~CMyWxApp3_wxstaticApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    void OnUnhandledException() override;
    bool OnExceptionInMainLoop() override;

    // The command line the program accepts, for the help text printed without a display.
    static void DescribeCommandLine(wxCmdLineParser& parser);

private:
    void BringWindowForward();
    // Where the lock is when it could not be in its usual place, or why there is none, for the main log.
    void LogLockTrouble() const;

    std::unique_ptr<NoNo::TWxMessageBoxPresenter> m_messageBoxPresenter;
    std::unique_ptr<platform::SingleInstanceLink> m_instanceLink;
    std::unique_ptr<platform::DialogsEndOnTermination> m_dialogsOnTermination;
    std::unique_ptr<NoNo::TNonoGameControl> m_gameControl;
    std::string m_startScreen;
};

wxDECLARE_APP(CMyWxApp3_wxstaticApp);
