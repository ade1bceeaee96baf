#pragma once

// A test fixture that starts the toolkit once for its suite, so its tests can open real dialogs on the
// private X display, and takes it down again after the suite's last test.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

namespace editordialogtest {

class WxDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the dialog needs an X display";
        wxApp::SetInstance(new DialogTestApp);
        static int argc = 1;
        static char name[] = "editordialog_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
    }

    static void TearDownTestSuite()
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    class DialogTestApp : public wxApp
    {
    public:
        bool OnInit() override { return true; }
    };
};

} // namespace editordialogtest
