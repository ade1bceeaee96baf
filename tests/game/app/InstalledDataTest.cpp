// The game's data as the build installs it beside the program: readable by every user, started by a
// user who did not build it, and, when an index file is damaged, one box that names it instead of a crash.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/model/GameProgress.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the build puts the game: bin/game/<program>, its folders beside that folder.
const fs::path kProgram = MARROWDALE_PROGRAM;
const fs::path kBin = kProgram.parent_path().parent_path();
// A first start builds the graphics cache; on a machine busy with the whole suite that takes a while.
constexpr auto kStartLimit = 180s;
constexpr auto kExitLimit = 60s;
// The user a player who did not build the game is played by.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class InstalledDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("md-install-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        fs::remove_all(m_root);
        m_environment = testsupport::PrepareGameHome(m_root);
        m_environment.push_back("SDL_VIDEODRIVER=dummy");
    }

    void TearDown() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void Start(std::vector<std::string> words, const std::vector<std::string>& extraEnvironment = {})
    {
        std::vector<std::string> environment = m_environment;
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        ++m_runs;
        ASSERT_EQ(testsupport::SpawnWithOutput(std::move(words), environment, Output().string(), m_pid), 0);
    }

    // The exit code, -signal when a signal ended it, -1000 when it did not end in time.
    int WaitForExit(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1000;
    }

    bool WaitForLogLine(const std::string& line, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Log().find(line) != std::string::npos)
                return true;
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return Log().find(line) != std::string::npos;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The player "Ada", new to the quest, in the home: the game starts with her as the current player.
    void SavePlayerAda()
    {
        const testsupport::ScopedEnvironment dataHome("XDG_DATA_HOME", (m_root / "data").string());
        fs::create_directories(SaveFolder() / "common");
        NoNo::TGameProgress progress(
            nullptr, NoNo::TProfileStore(SaveFolder().string() + "/", (SaveFolder() / "common").string() + "/"));
        progress.AddProfile("Ada");
        ASSERT_TRUE(progress.SaveProfiles());
    }

    fs::path SaveFolder() const { return m_root / "data" / "marrowdale"; }
    std::string Log() const { return ReadFile(SaveFolder() / "mainlog.txt"); }
    fs::path Output() const { return m_root / ("output-" + std::to_string(m_runs) + ".txt"); }

    fs::path m_root;
    std::vector<std::string> m_environment;
    pid_t m_pid = -1;
    int m_runs = 0;
};

// What is wrong with the mode of an installed file or folder, or nothing: every user reads the data
// and runs the programs; nobody but the owner writes them.
std::string ModeProblem(const fs::path& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return "cannot be looked at";
    const mode_t mode = info.st_mode & 07777;
    if ((mode & 022) != 0)
        return "writable by others";
    if (S_ISDIR(info.st_mode))
        return (mode & 0555) == 0555 ? "" : "a folder not open to every user";
    if (!S_ISREG(info.st_mode))
        return S_ISLNK(info.st_mode) ? "" : "neither file nor folder";
    if ((mode & 0444) != 0444)
        return "a file not readable by every user";
    if ((mode & 0100) != 0 && (mode & 0111) != 0111)
        return "a program not runnable by every user";
    return "";
}

} // namespace

// The folders the game finds beside its own (its data "../ui/", levels "../levels/", sounds "../sound/",
// catalogs "../<language>/", the crash-report program "../kestrany/") and its own folder: every file
// 0644 or 0755 at the least open, every folder 0755.
TEST_F(InstalledDataTest, EverythingTheBuildInstallsIsOpenToEveryUser)
{
    const char* const folders[] = {"game", "ui", "levels", "sound", "en", "de", "kestrany"};
    std::vector<std::string> problems;
    std::size_t checked = 0;
    for (const char* folder : folders) {
        const fs::path top = kBin / folder;
        ASSERT_TRUE(fs::is_directory(top)) << top << " is missing: build the target game";
        std::vector<fs::path> paths = {top};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top))
            paths.push_back(entry.path());
        for (const fs::path& path : paths) {
            ++checked;
            if (const std::string problem = ModeProblem(path); !problem.empty())
                problems.push_back(path.string() + ": " + problem);
        }
    }
    EXPECT_GT(checked, 200u) << "the level files alone are more";
    std::string shown;
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i)
        shown += problems[i] + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << checked << " installed paths:\n" << shown;
}

// A player who did not build the game starts it (as the user "nobody", where the test machine lets the
// test change users) and plays the first quest level: the game reads its data, levels and all.
TEST_F(InstalledDataTest, AnotherUserStartsTheGameAndPlaysTheFirstLevel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the game as another user needs the superuser; run as root to check it";
    if (!fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "setpriv (util-linux) is missing; it starts the game as another user";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    // Every folder on the way to the program must be open to the other user.
    for (fs::path folder = kProgram.parent_path(); folder != folder.root_path(); folder = folder.parent_path())
        if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << folder << " is closed to other users: the build tree cannot be started by them here";

    // The player "Ada", new to the quest, in the other user's home.
    SavePlayerAda();
    // The display's key, where one is needed, goes with the home.
    if (const char* key = std::getenv("XAUTHORITY"); key != nullptr && fs::exists(key)) {
        fs::copy_file(key, m_root / ".Xauthority", fs::copy_options::overwrite_existing);
        m_environment.push_back("XAUTHORITY=" + (m_root / ".Xauthority").string());
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root))
        ASSERT_EQ(::lchown(entry.path().c_str(), kOtherUser, kOtherGroup), 0) << entry.path();
    ASSERT_EQ(::chown(m_root.c_str(), kOtherUser, kOtherGroup), 0);

    Start({"/usr/bin/setpriv", "--reuid=" + std::to_string(kOtherUser), "--regid=" + std::to_string(kOtherGroup),
           "--clear-groups", "--", kProgram.string(), "--start-screen", "s41_regular"});
    // The level read, then the loading screen's pictures built in the other user's cache, and the level on.
    const bool played =
        WaitForLogLine("Level started: ", kStartLimit) && WaitForLogLine("State entered: S40_GameMain", kStartLimit);
    const std::string log = Log();
    EXPECT_TRUE(played) << ReadFile(Output()) << log;
    EXPECT_EQ(log.find("Cannot load file"), std::string::npos) << log;
    EXPECT_EQ(log.find("The level cannot be played"), std::string::npos) << log;
    EXPECT_NE(log.find("Level started: " + (kBin / "game" / "..").string() + "/levels/"), std::string::npos) << log;
    ::kill(m_pid, SIGTERM);
    EXPECT_EQ(WaitForExit(kExitLimit), 0) << ReadFile(Output());
}

// A damaged level or rank index ends the start in one box that names the file (shown to the player; in
// this headless run written to the log and the error output), with a failure code and one line naming
// it: no crash report, no crash-report program.
TEST_F(InstalledDataTest, ADamagedIndexEndsTheStartInOneBoxNamingItNotInACrash)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    m_environment.push_back("MARROWDALE_HEADLESS=1");
    std::mt19937 random(46);
    std::string noise(4096, '\0');
    for (char& byte : noise)
        byte = char(random() & 0xFF);
    // Cut inside the first element that carries the attribute: whatever is left is no whole document.
    const auto cutAt = [](const std::string& text, const std::string& attribute) {
        return text.substr(0, text.find(attribute, text.size() / 2) + attribute.size());
    };
    struct Case
    {
        const char* file;
        const char* what;
        std::string bytes;
    };
    const std::string levels = ReadFile(kBin / "ui" / "levels.xml");
    const std::string ranks = ReadFile(kBin / "ui" / "raenge.xml");
    const Case cases[] = {{"levels.xml", "cut short", cutAt(levels, "filename=\"")},
                          {"levels.xml", "random bytes", noise},
                          {"raenge.xml", "cut short", cutAt(ranks, "Titel-en=\"")},
                          {"raenge.xml", "random bytes", noise}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        // The data folder as the build made it, with the one file damaged.
        const fs::path data = m_root / ("data-" + std::to_string(m_runs));
        fs::create_directories(data);
        for (const fs::directory_entry& entry : fs::directory_iterator(kBin / "ui"))
            if (entry.path().filename() != c.file)
                fs::create_symlink(entry.path(), data / entry.path().filename());
        std::ofstream(data / c.file, std::ios::binary) << c.bytes;
        const std::string path = (data / c.file).string();
        fs::remove(SaveFolder() / "mainlog.txt");

        Start({kProgram.string()}, {"MARROWDALE_DATA_DIR=" + data.string()});
        EXPECT_EQ(WaitForExit(kExitLimit), 1);
        const std::string output = ReadFile(Output());
        const std::string log = Log();
        EXPECT_NE(output.find("marrowdale: the data file " + path + " is damaged"), std::string::npos) << output;
        const std::size_t box = log.find("MessageBox [Fatal Parse Exception]: ");
        ASSERT_NE(box, std::string::npos) << log;
        EXPECT_EQ(log.find("MessageBox [", box + 1), std::string::npos) << "one box: " << log;
        EXPECT_NE(log.find("The game cannot go on without its file " + path, box), std::string::npos) << log;
        EXPECT_EQ(log.find("FATAL EXCEPTION"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(SaveFolder() / "crashdump.dmp"));
        EXPECT_FALSE(fs::exists(SaveFolder() / "crashreport.txt"));
    }
}

// The first quest level's file damaged: the main menu, which makes the player's next board ready ahead,
// skips it and the game plays on; asked for directly (the developer's start screen) it is refused and the
// main menu comes. Neither ends the game, and the crash road is never taken.
TEST_F(InstalledDataTest, ADamagedQuestLevelNeverEndsTheGame)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    m_environment.push_back("MARROWDALE_HEADLESS=1");
    SavePlayerAda();
    // The levels folder as the build made it, with the first level of the quest damaged.
    const std::string index = ReadFile(kBin / "ui" / "levels.xml");
    const std::size_t name = index.find("filename=\"") + std::string("filename=\"").size();
    const std::string first = index.substr(name, index.find('"', name) - name);
    const fs::path levels = m_root / "levels";
    fs::create_directories(levels);
    for (const fs::directory_entry& entry : fs::directory_iterator(kBin / "levels"))
        if (entry.path().filename() != first)
            fs::create_symlink(entry.path(), levels / entry.path().filename());
    std::ofstream(levels / first, std::ios::binary) << "not a level at all";
    m_environment.push_back("MARROWDALE_LEVELS_DIR=" + levels.string());

    const std::vector<std::string> starts[] = {{kProgram.string()},
                                               {kProgram.string(), "--start-screen", "s41_regular"}};
    for (const std::vector<std::string>& words : starts) {
        SCOPED_TRACE(words.back());
        fs::remove(SaveFolder() / "mainlog.txt");
        Start(words);
        EXPECT_TRUE(WaitForLogLine("Level load error: ", kStartLimit)) << ReadFile(Output()) << Log();
        EXPECT_TRUE(WaitForLogLine("State entered: S3_MainMenu", kStartLimit)) << ReadFile(Output()) << Log();
        // The main menu goes on making ready what it can.
        std::this_thread::sleep_for(1500ms);
        const std::string log = Log();
        EXPECT_EQ(log.find("Ending after an unhandled exception"), std::string::npos) << log;
        EXPECT_EQ(log.find("FATAL EXCEPTION"), std::string::npos) << log;
        ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(kExitLimit), 0) << ReadFile(Output());
        EXPECT_FALSE(fs::exists(SaveFolder() / "crashdump.dmp"));
    }
}
