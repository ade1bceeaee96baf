#pragma once

// Runs the data generators for the tests: each run writes into its own temporary folder, the way
// the build runs them into the game's data folder.

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/ReadWholeFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace toolstest {

using testsupport::RunTool;
using testsupport::StartTool;
using testsupport::WaitForTool;

// One run of both generators into a temporary folder: a sample of pictures from every family the
// painter knows (lettering, window kit, board tiles, particles, fragments, cursors, sky) in Images(),
// the font sheets in Fonts() and the finished font script at FontScript(). Painting every picture
// takes too long for a test on a loaded machine; the build paints them all anyway. The two generators
// run at the same time; Wait() collects them.
class GeneratedData
{
public:
    GeneratedData() : m_folder("tools")
    {
        m_imagegen =
            StartTool({MARROWDALE_IMAGEGEN, Images(), "logo-en", "loadingbar-frame", "button", "board-processed",
                       "board-red-processed", "board-particles", "gem-fragments", "cursor-owl", "clouds"},
                      Log());
        m_fontsheet = StartTool({MARROWDALE_FONTSHEET, MARROWDALE_FONT_TEMPLATE, FontScript(), Fonts()}, Log());
    }
    ~GeneratedData() { Wait(); }
    GeneratedData(const GeneratedData&) = delete;
    GeneratedData& operator=(const GeneratedData&) = delete;

    // True when both generators succeeded.
    bool Wait()
    {
        if (m_imagegen != 0) {
            m_succeeded = WaitForTool(m_imagegen) == 0;
            m_succeeded = WaitForTool(m_fontsheet) == 0 && m_succeeded;
            m_imagegen = m_fontsheet = 0;
        }
        return m_succeeded;
    }
    std::string Images() const { return m_folder.Path() + "images/"; }
    std::string Fonts() const { return m_folder.Path() + "fonts/"; }
    std::string FontScript() const { return m_folder.Path() + "fonts.krc"; }
    std::string Log() const { return m_folder.Path() + "log.txt"; }
    std::string LogText() const { return testsupport::ReadWholeFile(Log()); }

private:
    testsupport::TempFolder m_folder;
    pid_t m_imagegen = 0;
    pid_t m_fontsheet = 0;
    bool m_succeeded = false;
};

// The data folder the build made for the game ("bin/ui/").
inline std::string BuiltData()
{
    return std::string(MARROWDALE_DATA_DIR) + "/";
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

inline Bitmap LoadImage(const std::string& path)
{
    return Bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str()));
}

// Of two silhouettes (a picture's pixels inside its shape, row by row), the shared pixels over the
// pixels of either.
inline float Overlap(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1.0f : float(both) / float(either);
}

} // namespace toolstest
