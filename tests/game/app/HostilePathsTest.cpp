// Every file the game keeps in the player's folders, replaced by something hostile: a link to a device,
// a folder where the file belongs, a file where its folder belongs, a pipe that nobody writes. The real
// program starts once a row, in a home of its own, a few rows side by side. None may stop the start,
// hang it, or read past a bound; where a player would otherwise be left guessing, it says so.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/app/HostileRun.h"

namespace {
using hostile::TAwait;
using hostile::THostile;
using hostile::TRow;
using hostile::TSetup;
using hostile::TTold;

// The table: what each file is to the game, and what must hold when it is hostile. Paths are under the
// player's home; "<uid>" is the user's number. Rows marked player start with a player "Ayla" (profile and
// backup written, a game of level 3 left unfinished) and go straight into that level, where the
// suspended game is read.
const std::vector<TRow>& Rows()
{
    using enum THostile;
    static const std::vector<TRow> rows = {
        // The settings store: read at start, written at exit.
        {"settings", "config/marrowdale/settings", DevZero, TTold::Box},
        {"settings", "config/marrowdale/settings", Folder, TTold::Box},
        {"settings", "config/marrowdale/settings", Fifo, TTold::Box},
        {"settings folder", "config/marrowdale", FileForFolder, TTold::Box},
        // The profiles: the working file (its backup good), the backup (the working file good), the
        // shared copy for all users and its folder.
        {"profiles", "data/marrowdale/profilesv2", DevZero, TTold::Box, hostile::kPlayer},
        {"profiles", "data/marrowdale/profilesv2", Folder, TTold::Box, hostile::kPlayer},
        {"profiles", "data/marrowdale/profilesv2", Fifo, TTold::Box, hostile::kPlayer},
        {"profiles backup", "data/marrowdale/profiles_backupv2", DevZero, TTold::Nothing, hostile::kPlayer},
        {"profiles backup", "data/marrowdale/profiles_backupv2", Folder, TTold::Nothing, hostile::kPlayer},
        {"profiles backup", "data/marrowdale/profiles_backupv2", Fifo, TTold::Nothing, hostile::kPlayer},
        {"shared profiles", "data/marrowdale/common/profilesv2", Fifo},
        {"shared profiles folder", "data/marrowdale/common", FileForFolder},
        // The game the player left unfinished, read when its level starts again.
        {"suspended game", "data/marrowdale/Ayla_suspended", DevZero, TTold::Resume, hostile::kInLevel},
        {"suspended game", "data/marrowdale/Ayla_suspended", DevFull, TTold::Resume, hostile::kInLevel},
        {"suspended game", "data/marrowdale/Ayla_suspended", Folder, TTold::Resume, hostile::kInLevel},
        {"suspended game", "data/marrowdale/Ayla_suspended", Fifo, TTold::Resume, hostile::kInLevel},
        // The main log: the test cannot follow it, so the game's window shows how far it came.
        {"main log", "data/marrowdale/mainlog.txt", DevZero, TTold::Warning, TSetup{.await = TAwait::Window}},
        {"main log", "data/marrowdale/mainlog.txt", DevFull, TTold::Warning, TSetup{.await = TAwait::Window}},
        {"main log", "data/marrowdale/mainlog.txt", Folder, TTold::Warning, TSetup{.await = TAwait::Window}},
        {"main log", "data/marrowdale/mainlog.txt", Fifo, TTold::Warning, TSetup{.await = TAwait::Window}},
        // The player's levels log, opened when the current player is known.
        {"levels log", "data/marrowdale/Aylalevelslog.txt", DevZero, TTold::Warning, hostile::kPlayer},
        {"levels log", "data/marrowdale/Aylalevelslog.txt", DevFull, TTold::Warning, hostile::kPlayer},
        {"levels log", "data/marrowdale/Aylalevelslog.txt", Folder, TTold::Warning, hostile::kPlayer},
        {"levels log", "data/marrowdale/Aylalevelslog.txt", Fifo, TTold::Warning, hostile::kPlayer},
        // The folder of all of the above.
        {"save-data folder", "data/marrowdale", FileForFolder},
        // The single-instance lock and the socket a second copy knocks on. A lock place that cannot be
        // used moves the lock to the temporary folder, with no box: the game starts as ever.
        {"instance lock", "runtime/Marrowdale-<uid>.lock", Folder, TTold::Moved},
        {"instance lock", "runtime/Marrowdale-<uid>.lock", DevZero, TTold::Moved},
        {"instance lock", "runtime/Marrowdale-<uid>.lock", Dangling, TTold::Moved},
        {"instance lock", "runtime/Marrowdale-<uid>.lock", Fifo, TTold::Quiet},
        {"instance socket", "runtime/Marrowdale-<uid>.socket", Folder, TTold::Quiet},
        {"runtime folder", "runtime", FileForFolder, TTold::Moved},
        // The graphics cache: whatever is wrong with it is set aside and rebuilt, without a word. Every
        // row starts with the cache a first start built; the cursors' script is read before the first
        // screen.
        {"graphics cache", "cache/marrowdaleextractedgfx", FileForFolder, TTold::Quiet, TSetup{.disposable = true}},
        {"cache script", "cache/marrowdaleextractedgfx/numerics.krc", FileForFolder, TTold::Quiet,
         TSetup{.disposable = true}},
        {"cache entry", "cache/marrowdaleextractedgfx/numerics.krc/Resources", DevZero, TTold::Quiet,
         TSetup{.disposable = true}},
        {"cache entry", "cache/marrowdaleextractedgfx/numerics.krc/Indexv2", DevZero, TTold::Quiet,
         TSetup{.disposable = true}},
        {"cache entry", "cache/marrowdaleextractedgfx/numerics.krc/Indexv2", Folder, TTold::Quiet,
         TSetup{.disposable = true}},
        {"cache entry", "cache/marrowdaleextractedgfx/numerics.krc/extracted.log", Fifo, TTold::Quiet,
         TSetup{.disposable = true}},
        // What a crash leaves for the crash-report program: written while the game dies.
        {"crash dump", "data/marrowdale/crashdump.dmp", Fifo, TTold::Nothing, TSetup{.crash = true}},
        {"crash dump", "data/marrowdale/crashdump.dmp", DevFull, TTold::Nothing, TSetup{.crash = true}},
        {"crash report", "data/marrowdale/crashreport.txt", Fifo, TTold::Nothing, TSetup{.crash = true}},
        // The temporary-data folder (the cache's home) and the file that proves it writable.
        {"temporary-data probe", "cache/dummy.txt", Fifo},
        {"temporary-data probe", "cache/dummy.txt", DevFull},
        {"temporary-data folder", "cache", FileForFolder, TTold::Nothing, TSetup{.disposable = true}},
    };
    return rows;
}

// Rows run side by side; each starts a game that builds pictures until its first screen.
constexpr std::size_t kSideBySide = 3;

} // namespace

TEST(HostilePathsTest, NoFileInThePlayersFoldersStopsHangsOrSwellsTheGame)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    hostile::TRunner runner(MARROWDALE_PROGRAM);
    // A start with nothing hostile gives the normal figures, and the cache the cache rows start from.
    const hostile::TResult normal = runner.RunControl();
    ASSERT_TRUE(normal.failures.empty()) << normal.Describe();
    // MARROWDALE_HOSTILE_ROWS=<text> runs only the rows whose name holds the text (a file's role or name).
    std::vector<TRow> rows;
    const char* only = std::getenv("MARROWDALE_HOSTILE_ROWS");
    for (const TRow& row : Rows())
        if (only == nullptr || hostile::RowName(row).find(only) != std::string::npos)
            rows.push_back(row);
    const std::vector<hostile::TResult> results = runner.RunRows(rows, kSideBySide, normal);
    // The whole table first, one line a row, then what each failing row left behind.
    std::string table = "normal start: " + std::to_string(normal.seconds) + " s, peak " +
                        std::to_string(normal.peakKilobytes / 1024) + " MB\n";
    for (const hostile::TResult& result : results)
        table += result.Summary() + "\n";
    std::printf("%s", table.c_str());
    for (const hostile::TResult& result : results)
        EXPECT_TRUE(result.failures.empty()) << result.Describe();
}
