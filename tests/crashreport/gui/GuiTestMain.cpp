#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "tests/support/SkippedRunMark.h"

namespace {
class GuiTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::MarkSkippedRuns();
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // These tests show the dialog; without a display they must fail, never pass by skipping.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "crashreport_gui_tests: DISPLAY is not set. These tests show the crash-report dialog "
                             "and need an X display: run them under xvfb-run, as run-tests.sh does.\n");
        return 1;
    }
    // Every transfer here goes to 127.0.0.1; a proxy of the machine running the tests must not get in between.
    ::setenv("NO_PROXY", "*", 1);

    wxApp::SetInstance(new GuiTestApp);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv)) {
        std::fprintf(stderr, "crashreport_gui_tests: cannot open the display \"%s\".\n", display);
        return 1;
    }
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
