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

extern char** environ;

namespace toolstest {

// Starts a program with an argument vector, its output appended to a log file; -1 when it could
// not start.
inline pid_t StartTool(const std::vector<std::string>& args, const std::string& logFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// The exit code of a started program; -1 when it did not start or did not exit normally.
inline int WaitForTool(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

inline int RunTool(const std::vector<std::string>& args, const std::string& logFile)
{
    return WaitForTool(StartTool(args, logFile));
}

// One complete run of both generators into a temporary folder: the loading window's pictures in
// Images(), the font sheets in Fonts() and the finished font script at FontScript(). The two run at
// the same time; Wait() collects them.
class GeneratedData
{
public:
    GeneratedData() : m_folder("tools")
    {
        m_imagegen = StartTool({MARROWDALE_IMAGEGEN, Images()}, Log());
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

} // namespace toolstest
