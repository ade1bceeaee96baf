#pragma once

// Runs the real game in homes where one of the player's files is hostile, and judges each run: did the
// game come as far as a player would see (its first screen, its window, the level), end on SIGTERM in
// order, leave no crash dump, stay within the memory of a normal start, keep what it found, and say
// what the player must be told.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hostile {

enum class THostile
{
    None,
    DevZero,       // a link to /dev/zero: endless bytes to read, anything written vanishes
    DevFull,       // a link to /dev/full: endless bytes to read, every write fails with a full disk
    Folder,        // a folder (with a file in it) where the file belongs
    FileForFolder, // a file where the folder belongs
    Fifo,          // a named pipe nobody writes to: opening it to read waits for a writer
    Dangling       // a link to nothing: creating the file through it would make it elsewhere
};

// What the player must be told.
enum class TTold
{
    Nothing, // no demand
    Box,     // a message box (of the toolkit, or a box screen of the game)
    Warning, // a box, or at least a line on the error output naming the file
    Resume,  // the level says the unfinished game could not be read (the professor tells at entry)
    Quiet,   // nothing at all: no box
    Moved    // no box; the lock is held in the game's private folder in the temporary folder ($TMPDIR)
};

// How far the game must come before it is asked to end.
enum class TAwait
{
    FirstScreen, // the main log names the first screen drawn
    Window,      // the game's window shows on the display (for a main log the test cannot follow)
    Level        // the main log names the level started (the player's unfinished game read)
};

struct TSetup
{
    // A player "Ayla" with profile and backup, and an unfinished game of level 3 in the profile.
    bool player = false;
    // Starts in the player's quest level (implies player), where the unfinished game is read.
    bool level = false;
    TAwait await = TAwait::FirstScreen;
    // What was there may be thrown away (a cache is rebuilt).
    bool disposable = false;
    // Once it has come as far as it must, the game crashes (SIGSEGV) instead of being asked to end: it
    // must end as that crash, with its crash dump written.
    bool crash = false;
};
inline constexpr TSetup kPlayer{.player = true};
inline constexpr TSetup kInLevel{.player = true, .level = true, .await = TAwait::Level};

struct TRow
{
    const char* role;
    const char* path; // under the home; "<uid>" stands for the user's number
    THostile hostile = THostile::None;
    TTold told = TTold::Nothing;
    TSetup setup = {};
};

struct TResult
{
    std::string name;
    std::vector<std::string> failures;
    long peakKilobytes = 0;
    long seconds = 0;    // from the start to the end of the process
    std::string output;  // what the program wrote to its output and error output
    std::string logTail; // the end of its main log, when there is one to read

    // One line: passed or failed, and why.
    std::string Summary() const;
    // The summary with the end of what the program wrote and of its main log.
    std::string Describe() const;
};

class TRunner
{
public:
    explicit TRunner(std::string program);
    ~TRunner();
    TRunner(const TRunner&) = delete;
    TRunner& operator=(const TRunner&) = delete;

    // A start with nothing hostile, until the loading screen is done. Every row's home starts with the
    // graphics cache it built.
    TResult RunControl();
    // Every row, at most sideBySide at a time; judged against the control run.
    std::vector<TResult> RunRows(const std::vector<TRow>& rows, std::size_t sideBySide, const TResult& normal);

private:
    std::string m_program;
    std::filesystem::path m_root;
    std::filesystem::path m_seedCache;
};

// The name of the row for failure messages: role, path and what was put there.
std::string RowName(const TRow& row);

} // namespace hostile
