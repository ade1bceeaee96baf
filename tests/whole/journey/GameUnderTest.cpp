/*
 * Drives one game process from outside, as a player would, and learns what it does from its main
 * log. Input goes through m_x in display coordinates, while the log supplies the screens entered,
 * the controls shown and the screen size. m_cursor is an offset into that log: the waits for lines
 * and states search from it and move it on, and a click or a tap first sets it to the log's end.
 * So act first and then wait, or the answer may be skipped. The waits for the log and the controls
 * also run CheckHealth, so a crashed or blocked game fails at once instead of at the time limit.
 */
#include "tests/whole/journey/GameUnderTest.h"

#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace journey {

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kGameTitle = "Marrowdale";
constexpr auto kPoll = 50ms;
// A control is clicked once its rectangle has stayed put this long (it may slide or fade in).
constexpr auto kSettled = 300ms;

// Returns what follows start on the last line that begins with it, or an empty string. The line
// feed put before start keeps a match in mid-line out, and also means that the log's very first
// line is never found.
std::string LastLineStartingWith(const std::string& log, const std::string& start, std::size_t from = 0)
{
    const std::size_t at = log.rfind("\n" + start);
    if (at == std::string::npos || at + 1 < from)
        return {};
    const std::size_t end = log.find('\n', at + 1);
    // In "x\nAB: 7\n" with start "AB: ", at is 1 and end is 7, so one character is taken from
    // offset 6: "7". A line still being written is returned as far as it goes.
    return log.substr(at + 1 + start.size(),
                      end == std::string::npos ? std::string::npos : end - at - 1 - start.size());
}
} // namespace

// Expects seven fields split by white space, in the order read below. Once one cannot be read the
// stream has failed, and the fields after it keep the values TBoardPlacement starts with.
TBoardPlacement ReadBoardPlacement(const std::string& text)
{
    std::istringstream fields(text);
    TBoardPlacement board;
    int gaps = 0;
    fields >> board.columns >> board.rows >> board.cell >> board.gap >> gaps >> board.x >> board.y;
    board.gaps = gaps != 0;
    return board;
}

// m_outputFolder is set from m_root because root has already been moved from. No process runs
// until Start.
TGameUnderTest::TGameUnderTest(std::filesystem::path root, std::string program)
    : m_root(std::move(root)), m_program(std::move(program)), m_outputFolder(m_root)
{
    // The message boxes must show as a player would see them: no headless switch here.
    m_environment = testsupport::PrepareGameHome(m_root);
}

TGameUnderTest::~TGameUnderTest()
{
    Stop();
}

// Call this only when the previous process has ended: m_pid is overwritten, and the old process
// could then be neither stopped nor waited for.
void TGameUnderTest::Start(const std::vector<std::string>& arguments)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    // The old log is moved away so that its lines cannot satisfy a wait of the new run. With
    // m_runs at 1 it becomes mainlog-run1.txt, and the new run's output goes to output-2.txt.
    const fs::path log = SaveFolder() / "mainlog.txt";
    if (fs::exists(log, ignored))
        fs::rename(log, SaveFolder() / ("mainlog-run" + std::to_string(m_runs) + ".txt"), ignored);
    ++m_runs;
    m_cursor = 0;
    m_exitExpected = false;

    std::vector<std::string> words = {m_program, "--verbose"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::string output = (m_root / ("output-" + std::to_string(m_runs) + ".txt")).string();
    const int error = testsupport::SpawnWithOutput(words, m_environment, output, m_pid);
    if (error != 0) {
        m_pid = -1;
        throw TJourneyFailure("the game could not be started: " + m_program);
    }
}

// A successful waitpid also collects the process, so its exit status is gone after this has
// returned false; a later WaitForExit can then only return -1.
bool TGameUnderTest::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

// Returns the exit code, or the negated signal number when a signal ended the game: SIGKILL, 9,
// gives -9. Without a process to wait for it returns -1 at once.
int TGameUnderTest::WaitForExit(std::chrono::milliseconds limit)
{
    // Stays set until the next Start, so CheckHealth no longer takes the end of the game for a
    // failure.
    m_exitExpected = true;
    const auto deadline = Clock::now() + limit;
    while (m_pid > 0 && Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (m_pid > 0)
        Fail("the game to end by itself");
    return -1;
}

// Asks with SIGTERM, allows five seconds, then kills. Both ways collect the process and reset
// m_pid, so a second call, such as the destructor's, does nothing.
void TGameUnderTest::Stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
    // A game that has not ended in time (hung) is killed.
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void TGameUnderTest::Signal(int signalNumber)
{
    // kill gives zero and negative ids a wider meaning: 0 reaches the caller's whole process group
    // and -1 every process it may signal.
    if (m_pid > 0)
        ::kill(m_pid, signalNumber);
}

std::vector<std::string> TGameUnderTest::ForeignWindows()
{
    return m_x.ForeignWindows(kGameTitle);
}

// Reads the whole file at each call. A log not yet created gives an empty string, which the waits
// treat as nothing found so far.
std::string TGameUnderTest::Log() const
{
    std::ifstream in(SaveFolder() / "mainlog.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log is searched from its start, not from m_cursor, so an error that a wait has already
// passed still counts. What the log says is checked before whether the process lives, so a game
// that died of a fatal exception is reported with its cause.
void TGameUnderTest::CheckHealth()
{
    const std::string log = Log();
    const std::size_t fatal = log.find("FATAL EXCEPTION:");
    if (fatal != std::string::npos)
        Fail("no fatal exception, but the log says: " + log.substr(fatal, log.find('\n', fatal) - fatal));
    const std::size_t box = log.find("MessageBox [");
    if (box != std::string::npos)
        Fail("no message box of the toolkit, but the log says: " + log.substr(box, log.find('\n', box) - box));
    const std::vector<std::string> foreign = m_x.ForeignWindows(kGameTitle);
    if (!foreign.empty())
        Fail("no window over the game, but one titled \"" + foreign.front() + "\" is shown");
    if (!m_exitExpected && !IsRunning())
        Fail("the game still running, but it has ended");
}

// Always throws, and callers rely on it: WindowOrigin uses its result right after this check
// without another test. The picture is taken first, while the screen still shows the trouble.
void TGameUnderTest::Fail(const std::string& what)
{
    const std::string picture = Screenshot("failure");
    std::string message = "expected " + what + " (screen: " + CurrentScreen() + ")";
    if (!picture.empty())
        message += "; screenshot " + picture;
    throw TJourneyFailure(message);
}

// Returns the whole line that holds text. When the time is up it throws, or returns an empty
// string if failLate is false; a failed health check throws in either case.
std::string TGameUnderTest::WaitForLine(const std::string& text, std::chrono::milliseconds limit, bool failLate)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const std::string log = Log();
        const std::size_t at = log.find(text, m_cursor);
        if (at != std::string::npos) {
            const std::size_t start = log.rfind('\n', at);
            std::size_t end = log.find('\n', at);
            if (end == std::string::npos)
                end = log.size();
            // For "a\nScore: 5\n" and the text "Score", start is 1 and end is 10: the result is
            // "Score: 5", and the next search begins at offset 10, past this match.
            m_cursor = end;
            return log.substr(start == std::string::npos ? 0 : start + 1,
                              end - (start == std::string::npos ? 0 : start + 1));
        }
        CheckHealth();
        if (Clock::now() >= deadline && !failLate)
            return {};
        if (Clock::now() >= deadline)
            Fail("the log line \"" + text + "\" within " + std::to_string(limit.count()) + " ms");
        std::this_thread::sleep_for(kPoll);
    }
}

void TGameUnderTest::WaitForState(const std::string& name, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const std::string log = Log();
        for (const char* kind : {"State entered: ", "Sub-state entered: "}) {
            // The closing line feed demands the full name, so waiting for "Menu" does not stop at
            // "MenuOptions", nor at a line only half written.
            const std::string line = std::string(kind) + name + "\n";
            const std::size_t at = log.find(line, m_cursor);
            if (at != std::string::npos) {
                m_cursor = at + line.size() - 1;
                return;
            }
        }
        CheckHealth();
        if (Clock::now() >= deadline)
            Fail("the screen " + name + " within " + std::to_string(limit.count()) + " ms");
        std::this_thread::sleep_for(kPoll);
    }
}

void TGameUnderTest::MarkLog()
{
    m_cursor = Log().size();
}

// The last sub-state is looked up by itself and may have been entered before the current state,
// hence the wording "last sub-state".
std::string TGameUnderTest::CurrentScreen() const
{
    const std::string log = Log();
    const std::string state = LastLineStartingWith(log, "State entered: ");
    const std::string sub = LastLineStartingWith(log, "Sub-state entered: ");
    std::string screen = state.empty() ? std::string("none yet") : state;
    if (!sub.empty())
        screen += ", last sub-state " + sub;
    return screen;
}

std::map<std::string, TControlRect> TGameUnderTest::ShownControls(std::string* lineOut) const
{
    std::map<std::string, TControlRect> controls;
    const std::string line = LastLineStartingWith(Log(), "Controls:");
    if (lineOut != nullptr)
        *lineOut = line;
    // "ok 10 20 80 30;back 5 5 40 20" gives two controls. An entry lacking any of its five fields
    // is dropped, and emplace keeps the first of two equal tags.
    std::istringstream entries(line);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream fields(entry);
        std::string tag;
        TControlRect rect;
        // The line names the controls front first: of two with one tag (a box's OK over its screen's OK),
        // the one in front is the one a click reaches.
        if (fields >> tag >> rect.x >> rect.y >> rect.width >> rect.height)
            controls.emplace(tag, rect);
    }
    return controls;
}

bool TGameUnderTest::HasControl(const std::string& tag) const
{
    return ShownControls().count(tag) != 0;
}

// The whole line must stay the same for kSettled, so movement of any control restarts the clock,
// not just of the one asked for. Allow a limit well above 300 ms.
TControlRect TGameUnderTest::WaitForControl(const std::string& tag, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::string seenLine;
    auto seenSince = Clock::now();
    for (;;) {
        std::string line;
        const auto controls = ShownControls(&line);
        const auto found = controls.find(tag);
        if (line != seenLine) {
            seenLine = line;
            seenSince = Clock::now();
        } else if (found != controls.end() && Clock::now() - seenSince >= kSettled) {
            return found->second;
        }
        CheckHealth();
        if (Clock::now() >= deadline) {
            Fail("the control \"" + tag + "\" shown within " + std::to_string(limit.count()) +
                 " ms; shown are:" + line);
        }
        std::this_thread::sleep_for(kPoll);
    }
}

// Unlike WaitForControl, this gives an answer for a missing control as soon as the line has
// settled. An empty result can also mean that the line never settled within the limit.
std::optional<TControlRect> TGameUnderTest::SettledControl(const std::string& tag, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::string seenLine;
    ShownControls(&seenLine);
    auto seenSince = Clock::now();
    for (;;) {
        std::string line;
        const auto controls = ShownControls(&line);
        if (line != seenLine) {
            seenLine = line;
            seenSince = Clock::now();
        } else if (Clock::now() - seenSince >= kSettled) {
            const auto found = controls.find(tag);
            if (found == controls.end())
                return std::nullopt;
            return found->second;
        }
        CheckHealth();
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPoll);
    }
}

void TGameUnderTest::WaitForControlGone(const std::string& tag, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (HasControl(tag)) {
        CheckHealth();
        if (Clock::now() >= deadline)
            Fail("the control \"" + tag + "\" gone within " + std::to_string(limit.count()) + " ms");
        std::this_thread::sleep_for(kPoll);
    }
}

// "1024*768" sets 1024 and 768. Without such a line sscanf converts nothing, and the result is
// false with both values left as they were.
bool TGameUnderTest::ScreenSize(int& width, int& height) const
{
    const std::string line = LastLineStartingWith(Log(), "Game screen res: ");
    return std::sscanf(line.c_str(), "%d*%d", &width, &height) == 2;
}

// Looked up anew for each action, so a window that has moved is still hit.
TScreenPoint TGameUnderTest::WindowOrigin()
{
    int width = 0;
    int height = 0;
    if (!ScreenSize(width, height))
        Fail("the log to name the game's screen size");
    const std::optional<TScreenPoint> origin = m_x.FindDrawingArea(width, height);
    if (!origin)
        Fail("the game's window on the display");
    return *origin;
}

void TGameUnderTest::ClickControl(const std::string& tag, std::chrono::milliseconds limit)
{
    const TControlRect rect = WaitForControl(tag, limit);
    // The middle of the control: 10 20 80 30 is clicked at (50, 35), counted from the corner of
    // the drawing area.
    ClickAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void TGameUnderTest::ClickAt(int x, int y, unsigned button)
{
    const TScreenPoint origin = WindowOrigin();
    // What the game answers comes after the click.
    MarkLog();
    m_x.Click({origin.x + x, origin.y + y}, button);
}

void TGameUnderTest::PointerOverGame()
{
    const TScreenPoint origin = WindowOrigin();
    int width = 0;
    int height = 0;
    // The result needs no check, because WindowOrigin has already thrown if the log names no size.
    ScreenSize(width, height);
    m_x.KeepPointerInside(origin, width, height);
}

void TGameUnderTest::Tap(const std::string& keysymName)
{
    PointerOverGame();
    MarkLog();
    m_x.Tap(keysymName);
}

// Leaves m_cursor alone, unlike Tap: a wait that follows can still match lines logged before the
// typing, unless MarkLog is called first.
void TGameUnderTest::Type(const std::string& text)
{
    PointerOverGame();
    m_x.Type(text);
}

TScreenPicture TGameUnderTest::Grab(int x, int y, int width, int height)
{
    const TScreenPoint origin = WindowOrigin();
    return m_x.Grab(origin.x + x, origin.y + y, width, height);
}

// Returns the path, or an empty string when the display is not open or saving failed, so that Fail
// can still report its own message.
std::string TGameUnderTest::Screenshot(const std::string& name)
{
    std::error_code ignored;
    std::filesystem::create_directories(m_outputFolder, ignored);
    const std::string path = (m_outputFolder / (name + ".png")).string();
    return m_x.IsOpen() && m_x.SaveScreenshot(path) ? path : std::string();
}

} // namespace journey
