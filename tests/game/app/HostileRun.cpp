#include "tests/game/app/HostileRun.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "game/model/ProfileStore.h"
#include "tests/support/GameProcess.h"

namespace hostile {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A start reaches its first screen in seconds; a machine busy with the whole suite stretches that a lot,
// and AddressSanitizer makes the first start's painting of the graphics cache several times slower
// again (the rows wait for a start to get past that painting before they act).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif
constexpr auto kAwaitLimit = 60s * kSlowdown;
constexpr auto kExitLimit = 60s * kSlowdown;
constexpr auto kPoll = 100ms;
// A row may use this much more than a normal start: a bounded read of a few megabytes fits many times.
constexpr long kMarginKilobytes = 256 * 1024;
// A start that grows past this much more is ended at once, before it takes the machine's memory.
constexpr long kRunawayKilobytes = 768 * 1024;
constexpr long kControlRunawayKilobytes = 4 * 1024 * 1024;
const std::string kPlayer = "Ayla";
constexpr int kPlayerLevel = 3;

// The file's bytes when it is a plain file (never through a link, never a pipe or a device), at most
// the last `limit` of them.
std::string ReadPlainFile(const fs::path& path, std::size_t limit = std::size_t(1) << 22)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    std::ifstream in(path, std::ios::binary);
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > limit)
        in.seekg(static_cast<std::streamoff>(size - limit));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Tail(const std::string& text, std::size_t length)
{
    return text.size() <= length ? text : "…" + text.substr(text.size() - length);
}

std::string WithUid(std::string path)
{
    const std::string mark = "<uid>";
    if (const std::size_t at = path.find(mark); at != std::string::npos)
        path.replace(at, mark.size(), std::to_string(::getuid()));
    return path;
}

const char* HostileName(THostile hostile)
{
    switch (hostile) {
    case THostile::None:
        return "nothing hostile";
    case THostile::DevZero:
        return "a link to /dev/zero";
    case THostile::DevFull:
        return "a link to /dev/full";
    case THostile::Folder:
        return "a folder";
    case THostile::FileForFolder:
        return "a file";
    case THostile::Fifo:
        return "a named pipe";
    case THostile::Dangling:
        return "a link to nothing";
    }
    return "?";
}

// Puts the hostile thing at the path; what a folder or file holds is the token, to be found again.
void MakeHostile(const fs::path& path, THostile hostile, const std::string& token)
{
    if (hostile == THostile::None)
        return;
    std::error_code error;
    fs::remove_all(path, error);
    fs::create_directories(path.parent_path(), error);
    switch (hostile) {
    case THostile::None:
    case THostile::DevZero:
        fs::create_symlink("/dev/zero", path, error);
        break;
    case THostile::DevFull:
        fs::create_symlink("/dev/full", path, error);
        break;
    case THostile::Folder:
        fs::create_directories(path, error);
        std::ofstream(path / "kept.txt", std::ios::binary) << token;
        break;
    case THostile::FileForFolder:
        std::ofstream(path, std::ios::binary) << token;
        break;
    case THostile::Fifo:
        ::mkfifo(path.c_str(), 0600);
        break;
    case THostile::Dangling:
        fs::create_symlink(path.parent_path() / "nothing-here", path, error);
        break;
    }
}

// Somewhere under the folder, a plain file holds exactly the token.
bool TokenKept(const fs::path& folder, const std::string& token)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); it.increment(error)) {
        if (it->is_symlink(error) || !it->is_regular_file(error) || it->file_size(error) != token.size())
            continue;
        if (ReadPlainFile(it->path()) == token)
            return true;
    }
    return false;
}

bool CrashDumpLeft(const fs::path& folder)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); it.increment(error))
        if (it->path().filename() == "crashdump.dmp")
            return true;
    return false;
}

// The player with a game of a level left unfinished, written as the game writes it: the profile and,
// after a second save, its backup.
void WritePlayer(const fs::path& saveFolder)
{
    NoNo::TProgressRecord record;
    NoNo::TProfileState profile;
    profile.bestScores.assign(200, 0);
    profile.AppendZeroTallies();
    profile.firstTutorialDone = 1;
    profile.introSeen = 1;
    profile.currentLevel = kPlayerLevel;
    profile.suspendedLevel = kPlayerLevel;
    record.profiles.emplace(kPlayer, profile);
    record.currentProfileName = kPlayer;
    NoNo::TProfileStore store(saveFolder.string() + "/", std::string());
    store.Save(record);
    store.Save(record);
}

std::string CommandOutput(const std::string& command)
{
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return text;
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, count);
    return text;
}

// The game's own window (not the toolkit's) of that process is on the display.
bool HasGameWindow(pid_t pid)
{
    const std::string tree = CommandOutput("xwininfo -root -tree 2>/dev/null");
    for (std::size_t at = tree.find("\"Marrowdale "); at != std::string::npos;
         at = tree.find("\"Marrowdale ", at + 1)) {
        const std::size_t lineStart = tree.rfind('\n', at) + 1;
        const std::size_t id = tree.find("0x", lineStart);
        if (id == std::string::npos || id > at)
            continue;
        const std::string window = tree.substr(id, tree.find(' ', id) - id);
        const std::string property = CommandOutput("xprop -id " + window + " _NET_WM_PID 2>/dev/null");
        const std::size_t equals = property.find("= ");
        if (equals != std::string::npos && std::atol(property.c_str() + equals + 2) == pid)
            return true;
    }
    return false;
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}
} // namespace

std::string RowName(const TRow& row)
{
    return std::string(row.role) + ": " + WithUid(row.path) + " is " + HostileName(row.hostile);
}

std::string TResult::Summary() const
{
    std::string text = (failures.empty() ? "pass  " : "FAIL  ") + name + " (" + std::to_string(seconds) + " s, peak " +
                       std::to_string(peakKilobytes / 1024) + " MB)";
    for (std::size_t i = 0; i < failures.size(); ++i)
        text += (i == 0 ? ": " : "; ") + failures[i];
    return text;
}

std::string TResult::Describe() const
{
    return Summary() + "\n  output: " + Tail(output, 800) + "\n  main log: " + Tail(logTail, 1500);
}

// One start of the game in a home of its own, driven by polls: started, until it comes as far as it
// must (and has told what it must); then asked to end; then judged.
class TRun
{
public:
    TRun(const TRow& row, fs::path home) : m_row(row), m_home(std::move(home)) {}
    ~TRun()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // A run that grows past runawayKilobytes is ended at once.
    void Start(const std::string& program, const fs::path& seedCache, long runawayKilobytes);
    // True once the run is over.
    bool Poll();
    TResult Judge(const TResult* normal) const;

private:
    std::string Log() const { return ReadPlainFile(m_home / "data" / "marrowdale" / "mainlog.txt"); }
    std::string Output() const { return ReadPlainFile(m_home / "output.txt"); }
    bool Reached() const;
    bool BoxShown() const;
    // The lock is held in the private folder in the temporary folder.
    bool LockMoved() const;
    bool Told() const;
    // Asks it to end (SIGTERM), or for a crash row crashes it (SIGSEGV).
    void Terminate();
    void Kill();
    // How it ended: on the request, or as the crash it was.
    void JudgeEnd(const std::function<void(std::string)>& fail) const;
    void Fail(std::string what) { m_failures.push_back(std::move(what)); }

    TRow m_row;
    fs::path m_home;
    std::string m_awaitText;
    pid_t m_pid = -1;
    long m_runawayKilobytes = 0;
    Clock::time_point m_started;
    Clock::time_point m_terminated;
    bool m_reached = false;
    bool m_terminating = false;
    bool m_killed = false;
    Clock::time_point m_finished;
    bool m_ended = false;
    bool m_endedByItself = false;
    int m_status = 0;
    rusage m_usage{};
    std::vector<std::string> m_failures;
};

void TRun::Start(const std::string& program, const fs::path& seedCache, long runawayKilobytes)
{
    m_runawayKilobytes = runawayKilobytes;
    std::vector<std::string> environment = testsupport::PrepareGameHome(m_home);
    fs::create_directories(m_home / "tmp");
    std::ofstream(m_home / "kestrany.txt") << "press=dontsend\n";
    environment.insert(environment.end(), {"MARROWDALE_HEADLESS=1", "TMPDIR=" + (m_home / "tmp").string(),
                                           "KESTRANY_TEST_DRIVER=" + (m_home / "kestrany.txt").string(),
                                           "KESTRANY_ENDPOINT=http://127.0.0.1:9/cgi-bin/crashreport.pl"});
    if (m_row.setup.await != TAwait::Window)
        environment.push_back("SDL_VIDEODRIVER=dummy");
    if (m_row.setup.player || m_row.setup.level)
        WritePlayer(m_home / "data" / "marrowdale");
    // The pictures a first start painted, as links: a cache in use is only read, and whatever a row
    // puts in their place replaces the link, never the shared file.
    if (!seedCache.empty()) {
        std::error_code error;
        fs::create_directories(m_home / "cache", error);
        fs::copy(seedCache, m_home / "cache" / seedCache.filename(),
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
    }
    MakeHostile(m_home / WithUid(m_row.path), m_row.hostile, "kept by " + RowName(m_row));
    std::vector<std::string> words = {program};
    m_awaitText = m_row.hostile == THostile::None ? "Loading screen done" : "First screen drawn";
    if (m_row.setup.level) {
        words.insert(words.end(), {"--start-screen", "s41_regular"});
        m_awaitText = "Level started: ";
    }
    m_started = Clock::now();
    if (testsupport::SpawnWithOutput(words, environment, (m_home / "output.txt").string(), m_pid) != 0) {
        Fail("the program could not be started");
        m_ended = true;
    }
}

bool TRun::Reached() const
{
    if (m_row.setup.await == TAwait::Window)
        return HasGameWindow(m_pid);
    return Log().find(m_awaitText) != std::string::npos;
}

bool TRun::LockMoved() const
{
    std::error_code error;
    const fs::path fallback = m_home / "tmp" / ("marrowdale-" + std::to_string(::getuid()));
    for (auto it = fs::directory_iterator(fallback, error); !error && it != fs::end(it); it.increment(error))
        if (it->path().extension() == ".lock")
            return true;
    return false;
}

bool TRun::BoxShown() const
{
    const std::string log = Log();
    return Output().find("MessageBox [") != std::string::npos || log.find("MessageBox [") != std::string::npos ||
           log.find("State entered: S500_MessageBox") != std::string::npos ||
           log.find("State entered: S503_ChoiceBox") != std::string::npos;
}

bool TRun::Told() const
{
    switch (m_row.told) {
    case TTold::Box:
        return BoxShown();
    case TTold::Warning:
        return BoxShown() || Output().find(fs::path(WithUid(m_row.path)).filename().string()) != std::string::npos;
    case TTold::Resume:
        return Log().find("Suspended game not resumed") != std::string::npos;
    case TTold::Moved:
        return LockMoved();
    case TTold::Nothing:
    case TTold::Quiet:
        return true;
    }
    return true;
}

void TRun::Terminate()
{
    ::kill(m_pid, m_row.setup.crash ? SIGSEGV : SIGTERM);
    m_terminating = true;
    m_terminated = Clock::now();
}

void TRun::Kill()
{
    ::kill(m_pid, SIGKILL);
    m_killed = true;
    m_ended = ::wait4(m_pid, &m_status, 0, &m_usage) == m_pid;
    m_finished = Clock::now();
}

bool TRun::Poll()
{
    if (m_ended)
        return true;
    if (::wait4(m_pid, &m_status, WNOHANG, &m_usage) == m_pid) {
        m_ended = true;
        m_finished = Clock::now();
        m_endedByItself = !m_terminating;
        return true;
    }
    const auto now = Clock::now();
    // Whatever it is doing, a start that swells is ended before it takes the machine's memory.
    if (const long resident = ResidentKilobytes(m_pid); resident > m_runawayKilobytes) {
        Fail("grew to " + std::to_string(resident / 1024) + " MB" + (m_terminating ? " after SIGTERM" : ""));
        Kill();
        return true;
    }
    if (m_terminating) {
        if (now - m_terminated > kExitLimit) {
            Fail("did not end within " + std::to_string(kExitLimit.count()) + " s of " +
                 (m_row.setup.crash ? "SIGSEGV" : "SIGTERM"));
            Kill();
            return true;
        }
        return false;
    }
    m_reached = m_reached || Reached();
    if (m_reached && Told()) {
        Terminate();
    } else if (now - m_started > kAwaitLimit) {
        Fail(m_reached
                 ? "was not told in " + std::to_string(kAwaitLimit.count()) + " s"
                 : "did not come as far as " +
                       (m_row.setup.await == TAwait::Window ? std::string("its window") : "\"" + m_awaitText + "\"") +
                       " in " + std::to_string(kAwaitLimit.count()) + " s");
        Terminate();
    }
    return false;
}

void TRun::JudgeEnd(const std::function<void(std::string)>& fail) const
{
    if (m_row.setup.crash) {
        if (m_ended && !m_killed && !(WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGSEGV))
            fail("did not end as the crash it was");
        const std::string dump = ReadPlainFile(m_home / "data" / "marrowdale" / "crashdump.dmp");
        if (dump.rfind("Crash dump\n", 0) != 0)
            fail("wrote no crash dump");
        return;
    }
    if (m_ended && WIFSIGNALED(m_status) && !m_killed)
        fail("died of signal " + std::to_string(WTERMSIG(m_status)));
    else if (m_ended && m_endedByItself)
        fail("ended by itself with status " + std::to_string(WEXITSTATUS(m_status)) +
             (m_reached ? "" : " before it came as far as it must"));
    else if (m_ended && !m_endedByItself && WIFEXITED(m_status) && WEXITSTATUS(m_status) != 0)
        fail("ended with status " + std::to_string(WEXITSTATUS(m_status)) + " on SIGTERM");
    if (CrashDumpLeft(m_home))
        fail("left a crash dump");
}

TResult TRun::Judge(const TResult* normal) const
{
    TResult result;
    result.name = RowName(m_row);
    result.failures = m_failures;
    result.peakKilobytes = m_usage.ru_maxrss;
    result.seconds = std::chrono::duration_cast<std::chrono::seconds>(m_finished - m_started).count();
    result.output = Output();
    result.logTail = Log();
    auto fail = [&result](std::string what) { result.failures.push_back(std::move(what)); };
    const bool box = BoxShown();
    JudgeEnd(fail);
    if (normal != nullptr && result.peakKilobytes > normal->peakKilobytes + kMarginKilobytes)
        fail("peaked at " + std::to_string(result.peakKilobytes / 1024) + " MB, a normal start at " +
             std::to_string(normal->peakKilobytes / 1024) + " MB");
    if (!Told())
        fail("the player was not told");
    if ((m_row.told == TTold::Quiet || m_row.told == TTold::Moved) && box)
        fail("showed a box where nothing needs saying");
    const bool heldSomething = m_row.hostile == THostile::Folder || m_row.hostile == THostile::FileForFolder;
    if (heldSomething && !m_row.setup.disposable && !TokenKept(m_home, "kept by " + RowName(m_row)))
        fail("what was at " + WithUid(m_row.path) + " is lost");
    return result;
}

TRunner::TRunner(std::string program) : m_program(std::move(program))
{
    std::string pattern = (fs::temp_directory_path() / "md-hostile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        m_root = pattern;
}

TRunner::~TRunner()
{
    if (m_root.empty())
        return;
    // The crash-report program a crash row's game started is not ours to wait for: it may still be
    // tidying its files up in there for a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        fs::remove_all(m_root, error);
        if (!error)
            return;
        std::this_thread::sleep_for(20ms);
    }
}

TResult TRunner::RunControl()
{
    TRun run({"control", "", THostile::None}, m_root / "control");
    run.Start(m_program, {}, kControlRunawayKilobytes);
    while (!run.Poll())
        std::this_thread::sleep_for(kPoll);
    m_seedCache = m_root / "control" / "cache" / "marrowdaleextractedgfx";
    TResult result = run.Judge(nullptr);
    if (!fs::exists(m_seedCache / "numerics.krc" / "Indexv2"))
        result.failures.push_back("built no cache of the cursors' script to start the rows from");
    return result;
}

std::vector<TResult> TRunner::RunRows(const std::vector<TRow>& rows, std::size_t sideBySide, const TResult& normal)
{
    std::vector<TResult> results(rows.size());
    std::vector<std::pair<std::size_t, std::unique_ptr<TRun>>> running;
    std::size_t next = 0;
    while (next < rows.size() || !running.empty()) {
        while (next < rows.size() && running.size() < sideBySide) {
            auto run = std::make_unique<TRun>(rows[next], m_root / ("row-" + std::to_string(next)));
            run->Start(m_program, m_seedCache, normal.peakKilobytes + kRunawayKilobytes);
            running.emplace_back(next++, std::move(run));
        }
        std::this_thread::sleep_for(kPoll);
        for (auto it = running.begin(); it != running.end();) {
            if (it->second->Poll()) {
                results[it->first] = it->second->Judge(&normal);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    return results;
}

} // namespace hostile
