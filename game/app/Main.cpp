#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgout.h>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StartupTimeline.h"
#include "game/app/Application.h"
#include "platform/wx/DisplayConnection.h"

namespace {
bool AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

// The help text needs no display: it is printed without starting the toolkit, which would look for
// one (and complain when there is none).
int PrintHelp(int argc, char** argv)
{
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxCmdLineParser parser(argc, argv);
    CMyWxApp3_wxstaticApp::DescribeCommandLine(parser);
    parser.Usage();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (AsksForHelp(argc, argv))
        return PrintHelp(argc, argv);
    GFX::StartupTimeline::Mark("program loaded");
    // The toolkit opens its display with a probe of the OpenGL drivers, which loads them: a large
    // part of a start, for windows that never draw with OpenGL (the game draws through SDL).
    setenv("GDK_GL", "disable", 0);
    const platform::DisplayConnection display;
    if (!display.IsOpen()) {
        std::fprintf(stderr, "marrowdale: no display to open a window on; start the game from a graphical desktop "
                             "(or set DISPLAY)\n");
        return 1;
    }
    try {
        const int result = wxEntry(argc, argv);
        return result == 0 ? 0 : 1;
    } catch (const TGeneralException& e) {
        std::fprintf(stderr, "marrowdale: %s\n", e.GetMessage().c_str());
        return 1;
    }
}
