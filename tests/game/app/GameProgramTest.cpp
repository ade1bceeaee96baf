// Starts the real game program the way a player does and checks what it leaves behind.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Settings.h"
#include "game/model/ProfileStore.h"
#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/ZipContents.h"
#include "tests/game/app/GameProgram.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using namespace gameprogram;

TEST_F(GameProgramTest, HelpNeedsNoDisplay)
{
    m_environment.erase(std::remove_if(m_environment.begin(), m_environment.end(),
                                       [](const std::string& e) { return e.rfind("DISPLAY=", 0) == 0; }),
                        m_environment.end());
    const pid_t game = Start({"--help"});
    EXPECT_EQ(WaitForExit(game, 10s), 0);
    EXPECT_NE(Output(0).find("--lang"), std::string::npos) << Output(0);
    EXPECT_NE(Output(0).find("the override language (optional). Possible values: en,de"), std::string::npos);
    EXPECT_EQ(Output(0).find("Usage"), 0u) << "nothing before the usage: " << Output(0);
    EXPECT_NE(Output(0).find("--start-screen"), std::string::npos) << Output(0);
    EXPECT_NE(Output(0).find("s3_mainmenu"), std::string::npos) << Output(0);
}

TEST_F(GameProgramTest, AnUnknownStartScreenIsRefusedWithTheKeysThatExist)
{
    const pid_t game = Start({"--start-screen", "s99_nowhere"}, kDummyVideo);
    EXPECT_NE(WaitForExit(game, kExitLimit), 0);
    EXPECT_NE(Output(0).find("unknown start screen \"s99_nowhere\""), std::string::npos) << Output(0);
    EXPECT_NE(Output(0).find("test"), std::string::npos) << Output(0);
}

// A first start builds the graphics cache and reaches the main menu through the loading window; with
// no player yet the menu asks for a name. Quitting passes the farewell picture; a second start reuses
// the cache.
TEST_F(GameProgramTest, ColdAndWarmStartsReachTheMainMenuAndQuitThroughTheFarewell)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    // The index is rewritten at every exit; the build's record only when the cache is built.
    const fs::path index = m_root / "cache" / "marrowdaleextractedgfx" / "resources-frontend.krc" / "extracted.log";
    fs::file_time_type built{};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string before = LogText();
        const pid_t game = Start({}, kDummyVideo);
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (LogText().find("Loading screen done", before.size()) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_NE(LogText().find("Loading screen done", before.size()), std::string::npos) << LogText() << Output(run);
        std::this_thread::sleep_for(1500ms);
        ::kill(game, SIGTERM);
        EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(run);
        const std::string log = LogText().substr(before.size());
        const std::size_t quit = log.find("Quit requested");
        ASSERT_NE(quit, std::string::npos) << log;
        const std::size_t farewell = log.find("Farewell screen shown");
        EXPECT_LT(quit, farewell) << log;
        EXPECT_LT(farewell, log.find("Shutting down")) << log;
        // The cache is built on the first start and only read on the second.
        ASSERT_TRUE(fs::exists(index));
        if (run == 0)
            built = fs::last_write_time(index);
        else
            EXPECT_EQ(fs::last_write_time(index), built);
    }
    ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    TMSVCGlobalBlowFish cipher;
    TMyRegistrySettings settings("Software\\velmoor\\non");
    settings.Register("ShutDownScreenNext", "missing");
    EXPECT_EQ(settings.Get("ShutDownScreenNext"), "2");
}

TEST_F(GameProgramTest, WithoutADisplayItSaysSoInOneLine)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> display;
    };
    const Case cases[] = {{"no display named", {}}, {"a display that is not there", {"DISPLAY=:4242"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_environment.erase(std::remove_if(m_environment.begin(), m_environment.end(),
                                           [](const std::string& e) { return e.rfind("DISPLAY=", 0) == 0; }),
                            m_environment.end());
        const std::size_t index = m_started.size();
        const pid_t game = Start({}, c.display);
        EXPECT_EQ(WaitForExit(game, 10s), 1);
        const std::string output = Output(index);
        EXPECT_EQ(output.rfind("marrowdale: no display to open a window on", 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

TEST_F(GameProgramTest, RunsTheTestScreenAndShutsDownInOrderOnRequest)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures("de");
    const pid_t game = Start({"--lang", "de", "--start-screen", "test"}, kDummyVideo);
    ASSERT_TRUE(WaitForLogLine("Test screen entered", kStartLimit)) << LogText() << Output(0);
    // Let the statistics run at least one step with the window active.
    std::this_thread::sleep_for(1500ms);
    ::kill(game, SIGTERM); // SDL turns it into a quit request, as closing the window does
    EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(0);

    const std::string log = LogText();
    const char* const order[] = {"Marrowdale Logfile",
                                 "Language Class Initialized. Locale ID: ",
                                 "Localization file: ",
                                 "ResManager Initialized",
                                 "Sound System Initialized",
                                 "BlitSurfaceFactory Initialized",
                                 "Loading screen done",
                                 "Test screen entered",
                                 "Quit requested",
                                 "Test screen left",
                                 "Shutting down",
                                 "Sound System Shut Down",
                                 "Settings Saved"};
    size_t previous = 0;
    for (const char* line : order) {
        const size_t at = log.find(line, previous);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        previous = at;
    }

    // The settings were written at exit; play time counted while the window was active.
    ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    TMSVCGlobalBlowFish cipher;
    {
        TMyRegistrySettings settings("Software\\velmoor\\non");
        settings.Register("total_seconds_played_ever", "missing");
        EXPECT_NE(settings.Get("total_seconds_played_ever"), "missing");
        EXPECT_GE(std::atoi(settings.Get("total_seconds_played_ever").c_str()), 1);
    }
}

TEST_F(GameProgramTest, ASecondCopyEndsAtOnceWhileTheFirstRuns)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const pid_t first = Start({}, kDummyVideo);
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    const pid_t second = Start({}, kDummyVideo);
    EXPECT_EQ(WaitForExit(second, kStartLimit), 0) << Output(1);
    EXPECT_EQ(::kill(first, 0), 0) << "the first copy ended too";
    // The second copy created no log of its own: one header only.
    const std::string log = LogText();
    EXPECT_EQ(log.find("Marrowdale Logfile"), log.rfind("Marrowdale Logfile"));
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, kExitLimit), 0);
}

TEST_F(GameProgramTest, ALockLeftByAKilledCopyNeverKeepsTheGameFromStarting)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    // What a copy killed with -9 leaves behind, naming a process id that now belongs to a live
    // process (this one) as happens after a reboot: in the home folder as well as in the runtime folder.
    const std::string name = "Marrowdale-" + std::to_string(::getuid());
    std::ofstream(m_root / name) << ::getpid() << "\n";
    std::ofstream(m_root / "runtime" / (name + ".lock")) << ::getpid() << "\n";
    const pid_t game = Start({}, kDummyVideo);
    EXPECT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, kExitLimit), 0);
}

// A lock place that cannot be used does not keep the game from starting: the lock is kept in the
// user's private folder in the temporary folder instead, where a second copy finds it and hands over.
TEST_F(GameProgramTest, ALockPlaceThatCannotBeUsedMovesTheLockAndKeepsOneCopy)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const fs::path runtime = m_root / "runtime";
    const fs::path lock = runtime / ("Marrowdale-" + std::to_string(::getuid()) + ".lock");
    // The temporary folder where the lock goes instead, with a path short enough for a socket beside it.
    const testsupport::TempFolder temp("lock");
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"the lock a folder", [&] { fs::create_directories(lock / "inside"); }, {}},
        {"the lock a link to a device", [&] { fs::create_symlink("/dev/zero", lock); }, {}},
        {"the runtime folder missing", [] {}, {"XDG_RUNTIME_DIR=" + (m_root / "gone").string()}},
        {"the runtime folder a file",
         [&] { std::ofstream(m_root / "runtime-file") << "x"; },
         {"XDG_RUNTIME_DIR=" + (m_root / "runtime-file").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(runtime);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        c.spoil();
        std::vector<std::string> environment = c.environment;
        environment.push_back("TMPDIR=" + temp.Path());
        environment.push_back("SDL_VIDEODRIVER=dummy");
        const std::string before = LogText();
        const std::size_t first = m_started.size();
        const pid_t game = Start({}, environment);
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (LogText().find(kRunning, before.size()) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_NE(LogText().find(kRunning, before.size()), std::string::npos) << Output(first);
        EXPECT_TRUE(fs::is_regular_file(temp.Path() + "marrowdale-" + std::to_string(::getuid()) + "/" +
                                        lock.filename().string()));
        EXPECT_EQ(Output(first).find("MessageBox"), std::string::npos) << Output(first);
        // The lock still holds: a second copy hands over at once.
        const pid_t second = Start({}, environment);
        EXPECT_EQ(WaitForExit(second, 30s), 0) << Output(first + 1);
        EXPECT_EQ(Output(first + 1).find("MessageBox"), std::string::npos) << Output(first + 1);
        EXPECT_EQ(::kill(game, 0), 0) << "the first copy ended too";
        ::kill(game, SIGTERM);
        EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(first);
    }
}

// A copy that holds the lock in one place still answers a second copy that finds its lock in another.
TEST_F(GameProgramTest, ASecondCopyWhoseLockMovedStillHandsOverToTheFirst)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const testsupport::TempFolder temp("lock");
    const std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "TMPDIR=" + temp.Path()};
    const pid_t first = Start({}, environment);
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    // The running copy's lock file is replaced by a folder: a new start cannot take the lock there.
    const fs::path lock = m_root / "runtime" / ("Marrowdale-" + std::to_string(::getuid()) + ".lock");
    fs::remove(lock);
    fs::create_directories(lock);
    const pid_t second = Start({}, environment);
    EXPECT_EQ(WaitForExit(second, 30s), 0) << Output(1);
    EXPECT_EQ(Output(1).find("MessageBox"), std::string::npos) << Output(1);
    EXPECT_EQ(::kill(first, 0), 0) << "the first copy ended too";
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, kExitLimit), 0) << Output(0);
}

// With no place for a lock at all the game cannot rule out a second copy: it says so in a box and starts.
TEST_F(GameProgramTest, WithoutAnyPlaceForALockTheGameSaysSoInABoxAndStarts)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    fs::create_directories(m_root / "tmp");
    std::ofstream(m_root / "tmp" / ("marrowdale-" + std::to_string(::getuid()))) << "in the way";
    std::ofstream(m_root / "runtime-file") << "in the way";
    const pid_t game = Start({}, {"SDL_VIDEODRIVER=dummy", "TMPDIR=" + (m_root / "tmp").string(),
                                  "XDG_RUNTIME_DIR=" + (m_root / "runtime-file").string()});
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    EXPECT_NE(Output(0).find("MessageBox [Marrowdale]: Marrowdale cannot make sure that it runs only once: there is "
                             "no private folder for the lock"),
              std::string::npos)
        << Output(0);
    EXPECT_NE(LogText().find("Started without a single-instance lock: "), std::string::npos) << LogText();
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(0);
}

// A first copy that is stopped holds its lock and takes the knock into its socket's queue, but never
// answers: the second gives up within seconds and asks the player, who (by default) starts it anyway.
TEST_F(GameProgramTest, AStoppedFirstCopyIsToldOfInABoxWithinSeconds)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const pid_t first = Start({}, kDummyVideo);
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    // The stopped copy writes nothing more: what follows is the second's.
    const std::size_t before = LogText().size();
    const std::string box = "MessageBox [Marrowdale]: Another copy of Marrowdale is running but does not answer.";
    const pid_t second = Start({}, kDummyVideo);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (Output(1).find(box) == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           ::kill(second, 0) == 0)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(Output(1).find(box), std::string::npos) << Output(1);
    // Started beside the stopped copy: the second opens its own window.
    const auto started = std::chrono::steady_clock::now() + kStartLimit;
    while (LogText().find(kRunning, before) == std::string::npos && std::chrono::steady_clock::now() < started)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(LogText().find(kRunning, before), std::string::npos) << Output(1);
    ::kill(second, SIGTERM);
    EXPECT_EQ(WaitForExit(second, kExitLimit), 0) << Output(1);
    ::kill(first, SIGCONT);
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, kExitLimit), 0) << Output(0);
}

TEST_F(GameProgramTest, ACopyThatHoldsTheLockButDoesNotAnswerNeverKeepsTheGameFromStarting)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    // This process holds the lock, and nothing answers on the knock's socket.
    const std::string lock = (m_root / "runtime" / ("Marrowdale-" + std::to_string(::getuid()) + ".lock")).string();
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const pid_t game = Start({}, kDummyVideo);
    EXPECT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, kExitLimit), 0);
    ::close(held);
}

// The cache may be damaged as safely as it may be deleted: the game sets aside what is in the way,
// rebuilds, and reaches its first screen without a box.
TEST_F(GameProgramTest, ADamagedGraphicsCacheIsRebuiltAtStart)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    const fs::path cache = m_root / "cache" / "marrowdaleextractedgfx";
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"the cache folder a file",
         [&] {
             fs::remove_all(cache);
             std::ofstream(cache) << "in the way";
         }},
        {"an archive linked to a device",
         [&] {
             fs::remove(cache / "numerics.krc" / "Resources");
             fs::create_symlink("/dev/zero", cache / "numerics.krc" / "Resources");
         }},
        {"a build log linked to a device",
         [&] {
             fs::remove(cache / "numerics.krc" / "extracted.log");
             fs::create_symlink("/dev/zero", cache / "numerics.krc" / "extracted.log");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const testsupport::TSharedGraphicsCache pictures((m_root / "cache").string());
            if (!fs::is_directory(cache / "numerics.krc")) {
                // Without shared pictures this test builds them once.
                const pid_t builder = Start({}, kDummyVideo);
                ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(m_started.size() - 1);
                ::kill(builder, SIGTERM);
                ASSERT_EQ(WaitForExit(builder, kExitLimit), 0);
            }
        }
        c.spoil();
        const std::string before = LogText();
        const std::size_t index = m_started.size();
        const pid_t game = Start({}, kDummyVideo);
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (LogText().find(kRunning, before.size()) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline && ::kill(game, 0) == 0)
            std::this_thread::sleep_for(50ms);
        ASSERT_NE(LogText().find(kRunning, before.size()), std::string::npos) << Output(index);
        EXPECT_NE(LogText().find("which the game did not write there", before.size()), std::string::npos);
        EXPECT_EQ(Output(index).find("MessageBox"), std::string::npos) << Output(index);
        ::kill(game, SIGTERM);
        EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(index);
    }
}

TEST_F(GameProgramTest, OpensItsWindowWithCaptionAndIcon)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const pid_t game = Start({});
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    const std::string properties = (m_root / "properties.txt").string();
    const std::string command = "xprop -name 'Marrowdale 1.402' WM_NAME WM_HINTS > " + properties + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(properties);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("WM_NAME(STRING) = \"Marrowdale 1.402\""), std::string::npos) << text;
    EXPECT_NE(text.find("bitmap id # to use for icon"), std::string::npos) << text;
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, kExitLimit), 0);
}

TEST_F(GameProgramTest, ACrashEndsInAReportPostedByKestrany)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    LoopbackHttpServer server;
    const std::string driver = (m_root / "driver.txt").string();
    const std::string messages = (m_root / "messages.txt").string();
    std::ofstream(driver) << "messages=" << messages << "\nname=Ayla Stonewright\nemail=ayla@example.invalid\n"
                          << "description=The temple shook.\npress=send\n";

    const pid_t game = Start({}, {"SDL_VIDEODRIVER=dummy", "KESTRANY_ENDPOINT=" + server.GetEndpoint(),
                                  "KESTRANY_TEST_DRIVER=" + driver, "KESTRANY_TIMEOUT_SECONDS=20"});
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    ::kill(game, SIGSEGV);
    EXPECT_EQ(WaitForExit(game, kExitLimit), -SIGSEGV) << Output(0);

    const fs::path saveData = m_root / "data" / "marrowdale";
    EXPECT_TRUE(fs::is_regular_file(saveData / "crashdump.dmp"));
    EXPECT_TRUE(fs::is_regular_file(saveData / "crashreport.txt"));

    // The crash handler started the real crash-report program, which sent everything.
    ASSERT_TRUE(server.WaitForRequests(1, 40s)) << Output(0);
    const ReceivedRequest request = server.GetRequests().front();
    std::map<std::string, ReceivedFormPart> parts;
    for (const ReceivedFormPart& part : request.parts)
        parts[part.name] = part;
    EXPECT_EQ(parts["appid"].body, "marrowdale");
    EXPECT_EQ(parts["appver"].body, "1.402");
    EXPECT_EQ(parts["submitter"].body, "Ayla Stonewright");
    EXPECT_EQ(parts["readableappname"].body, "Marrowdale");
    EXPECT_NE(parts["crashlog"].body.find("A fatal error has occurred: "), std::string::npos);
    ASSERT_EQ(parts["dump"].fileName, "crashreport.zip");
    std::map<std::string, std::string> entries;
    for (const auto& [name, contents] : ReadZipEntries(parts["dump"].body))
        entries[name] = contents;
    for (const char* name : {"crashdump.dmp", "crashlog.txt", "mainlog.txt", "UserDescription.txt"})
        EXPECT_EQ(entries.count(name), 1u) << name;
    EXPECT_NE(entries["crashdump.dmp"].find("SIGSEGV"), std::string::npos) << entries["crashdump.dmp"].substr(0, 400);
    EXPECT_NE(entries["mainlog.txt"].find(kRunning), std::string::npos);
}

// The main log and the player's log where something else stands, a folder or a link to /dev/zero, as a
// player's folder can hold them: the game starts all the same, within the time any start takes, says once
// on stderr (and in the main log, when it keeps one) what it found, and ends in order on SIGTERM. Nothing is
// read from the device and nothing of the folder is touched.
TEST_F(GameProgramTest, LogsThatAreFoldersOrLinksToADeviceNeverStopTheStart)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const fs::path saveFolder = m_root / "data" / "marrowdale";
    {
        NoNo::TProgressRecord record;
        record.profiles["Tester"] = NoNo::TProfileState();
        record.currentProfileName = "Tester";
        TMSVCGlobalBlowFish cipher;
        ASSERT_TRUE(NoNo::TProfileStore(saveFolder.string() + "/", saveFolder.string() + "/common/").Save(record));
    }
    const fs::path mainLog = saveFolder / "mainlog.txt";
    const fs::path playerLog = saveFolder / "Testerlevelslog.txt";
    const auto makeFolder = [](const fs::path& path) {
        fs::create_directory(path);
        std::ofstream(path / "kept.txt") << "mine";
    };
    const auto linkToZero = [](const fs::path& path) { fs::create_symlink("/dev/zero", path); };
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> placeMain;
        std::function<void(const fs::path&)> placePlayer;
        bool keepsMainLog;
    };
    const Case cases[] = {
        {"the main log a folder, the player's a link to /dev/zero", makeFolder, linkToZero, false},
        {"the main log a link to /dev/zero, the player's a folder", linkToZero, makeFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& path : {mainLog, playerLog})
            for (const char* suffix : {"", ".bad"})
                fs::remove_all(path.string() + suffix);
        c.placeMain(mainLog);
        c.placePlayer(playerLog);
        const std::size_t index = m_started.size();
        const pid_t game = Start({}, kDummyVideo);
        // The game has built its engine and its game control: the log set aside has a new file in its place.
        const fs::path written = c.keepsMainLog ? mainLog : playerLog;
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        int status = 0;
        bool ended = false;
        while (fs::symlink_status(written).type() != fs::file_type::regular &&
               std::chrono::steady_clock::now() < deadline && !(ended = ::waitpid(game, &status, WNOHANG) == game))
            std::this_thread::sleep_for(50ms);
        ASSERT_FALSE(ended) << "the start ended with " << status << ": " << Output(index);
        ASSERT_EQ(fs::symlink_status(written).type(), fs::file_type::regular) << Output(index);
        if (c.keepsMainLog) {
            ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << LogText() << Output(index);
        }
        ::kill(game, SIGTERM);
        EXPECT_EQ(WaitForExit(game, kExitLimit), 0) << Output(index);

        const std::string output = Output(index);
        for (const fs::path& path : {mainLog, playerLog}) {
            const std::string said = "The log " + path.string() + " ";
            EXPECT_EQ(output.find(said), output.rfind(said)) << "once: " << output;
            EXPECT_NE(output.find(said), std::string::npos) << output;
            if (c.keepsMainLog) {
                EXPECT_NE(LogText().find(said), std::string::npos) << LogText();
            }
        }
        const fs::path folder = c.keepsMainLog ? playerLog : mainLog;
        std::ifstream kept(folder / "kept.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
        EXPECT_EQ(fs::read_symlink(written.string() + ".bad"), "/dev/zero");
        EXPECT_FALSE(fs::exists(saveFolder / "crashdump.dmp"));
        if (c.keepsMainLog) {
            EXPECT_NE(LogText().find("Quit requested"), std::string::npos) << LogText();
        }
    }
}
