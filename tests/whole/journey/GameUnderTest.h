#pragma once

// The real game program, started as a player starts it (on the display the test runs on, with a home
// of its own), followed through its main log and driven through the X display. Every wait polls the
// log with a time limit, and every poll also looks for what ends a journey at once: a fatal exception,
// a message box of the toolkit (a fatal-error box among them), any other window over the game, or the
// program gone. A failure is a TJourneyFailure naming what was awaited and the screen the game was on.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/whole/journey/XSession.h"

namespace journey {

class TJourneyFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TControlRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TControlRect&, const TControlRect&) = default;
};

// "Board layout:" of the verbose log: columns, rows, cell, gap, gaps on, the centre of field (0, 0).
struct TBoardPlacement
{
    int columns = 0;
    int rows = 0;
    int cell = 0;
    int gap = 0;
    bool gaps = false;
    int x = 0;
    int y = 0;
};

// The placement of a "Board layout:" line, given the text after the label.
TBoardPlacement ReadBoardPlacement(const std::string& text);

class TGameUnderTest
{
public:
    // root: the test's own folder (home, XDG folders, outputs); program: the built game.
    TGameUnderTest(std::filesystem::path root, std::string program);
    ~TGameUnderTest();
    TGameUnderTest(const TGameUnderTest&) = delete;
    TGameUnderTest& operator=(const TGameUnderTest&) = delete;

    // Starts the game with the arguments (the verbose log is always asked for). The main log of an earlier
    // run is moved aside first, so the log followed is this run's alone.
    void Start(const std::vector<std::string>& arguments);
    // Waits for the program to end by itself; its exit code.
    int WaitForExit(std::chrono::milliseconds limit);
    // Ends a program still running (at the end of a failed journey): SIGTERM, then SIGKILL.
    void Stop();
    bool IsRunning();
    // Sends the signal to the running program, as the system does at log-out or shut-down.
    void Signal(int signalNumber);

    // The main log of this run.
    std::string Log() const;
    // Waits for a line holding the text after the log's cursor; the cursor moves behind it. Late, it fails,
    // or with failLate false gives an empty line.
    std::string WaitForLine(const std::string& text, std::chrono::milliseconds limit, bool failLate = true);
    // The same for a state of that class entered (top-level or sub-state).
    void WaitForState(const std::string& name, std::chrono::milliseconds limit);
    // Moves the cursor to the end of the log: later waits see only what comes after now.
    void MarkLog();
    // The last state and sub-state the log names, for failure messages.
    std::string CurrentScreen() const;

    // The rectangle of the shown control of the tag once it has stood still for a moment.
    TControlRect WaitForControl(const std::string& tag, std::chrono::milliseconds limit);
    bool HasControl(const std::string& tag) const;
    // Once the shown controls have stood still for a moment: the tag's rectangle, or nothing when the
    // screen settled without it (a page that was on its way out when the control was seen) or nothing
    // settled within the limit.
    std::optional<TControlRect> SettledControl(const std::string& tag, std::chrono::milliseconds limit);
    // Waits until no shown control has the tag any more (its box or screen has gone).
    void WaitForControlGone(const std::string& tag, std::chrono::milliseconds limit);
    void ClickControl(const std::string& tag, std::chrono::milliseconds limit);
    // Clicks a point of the game's screen (game coordinates). Input moves the log's cursor to the end first:
    // waits after it see what the game answered.
    void ClickAt(int x, int y, unsigned button = 1);
    void Tap(const std::string& keysymName);
    void Type(const std::string& text);

    // A part of the game's screen, in game coordinates.
    TScreenPicture Grab(int x, int y, int width, int height);
    // Saves the whole screen into the output folder; the path, or empty.
    std::string Screenshot(const std::string& name);

    // Throws the failure when the game has shown a fatal error, a box or window of the toolkit, or ended.
    void CheckHealth();
    void ExpectExit() { m_exitExpected = true; }
    // Titles of the shown windows other than the game's (a dialog of the toolkit over it).
    std::vector<std::string> ForeignWindows();

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path SaveFolder() const { return m_root / "data" / "marrowdale"; }
    std::filesystem::path OutputFolder() const { return m_outputFolder; }
    void SetOutputFolder(std::filesystem::path folder) { m_outputFolder = std::move(folder); }

private:
    std::map<std::string, TControlRect> ShownControls(std::string* line = nullptr) const;
    TScreenPoint WindowOrigin();
    // The game's screen size as its log names it.
    bool ScreenSize(int& width, int& height) const;
    void PointerOverGame();
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path m_root;
    std::string m_program;
    std::filesystem::path m_outputFolder;
    std::vector<std::string> m_environment;
    pid_t m_pid = -1;
    int m_runs = 0;
    std::size_t m_cursor = 0;
    bool m_exitExpected = false;
    TXSession m_x;
};

} // namespace journey
