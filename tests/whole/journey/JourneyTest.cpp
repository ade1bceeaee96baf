// A player's journeys through the real game program, from a first start in a fresh home: the game is
// driven by synthesized pointer and key input on a private X display and followed through its main log
// (the verbose log names every screen entered, the controls shown with their rectangles and where the
// board stands). A journey stops at its first failing step, which names the step and the screen and
// leaves a screenshot in the test's output folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "game/boardview/BoardLayout.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/LevelLoadError.h"
#include "game/model/ProfileStore.h"
#include "game/model/RowHint.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/whole/journey/GameUnderTest.h"
#include "tests/whole/journey/JourneyFolders.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using journey::TBoardPlacement;
using journey::TGameUnderTest;
using journey::TJourneyFailure;

// A first start builds the graphics cache for the screen size; on a machine busy with the whole
// suite that takes a while.
constexpr auto kFirstScreenLimit = 90s;
// A screen change, a box opening, a level's board appearing.
constexpr auto kScreenLimit = 20s;
constexpr auto kControlLimit = 10s;
// The game's own end: the farewell, saving, and, in the sanitized build, the leak check over the whole
// heap, which a machine busy with the whole suite can stretch well past a screen change.
constexpr auto kExitLimit = 60s;

// The fields a player has marked, as (column, row, mark).
using TMarks = std::set<std::tuple<int, int, int>>;

TMarks MarksOf(const NoNo::TBoard& board)
{
    TMarks marks;
    for (int x = 0; x < board.GetWidth(); ++x)
        for (int y = 0; y < board.GetHeight(); ++y)
            if (board.GetField(x, y)->GetMark() != NoNo::TFieldMark::Covered)
                marks.emplace(x, y, NoNo::FieldMarkNumber(board.GetField(x, y)->GetMark()));
    return marks;
}

std::string Describe(const TMarks& marks)
{
    std::string text;
    for (const auto& [x, y, mark] : marks)
        text += " (" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(mark) + ")";
    return text.empty() ? " none" : text;
}

class JourneyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const journeytest::TJourneyFolders folders = journeytest::FreshJourneyFolders("md-journey-");
        m_root = folders.root;
        m_game = std::make_unique<TGameUnderTest>(m_root, MARROWDALE_PROGRAM);
        m_game->SetOutputFolder(folders.output);
        if (const char* pictures = std::getenv("MARROWDALE_JOURNEY_PICTURES"))
            m_picturesEveryStep = std::string(pictures) == "1";
    }

    void TearDown() override
    {
        m_game.reset();
        m_pictures.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Runs one step of the journey unless an earlier one failed; a failure names the step.
    void Step(const std::string& name, const std::function<void()>& body)
    {
        if (m_failed)
            return;
        ++m_stepNumber;
        const auto started = std::chrono::steady_clock::now();
        try {
            body();
            if (m_picturesEveryStep)
                m_game->Screenshot(std::to_string(m_stepNumber) + "-" + name);
        } catch (const std::exception& failure) {
            m_failed = true;
            // The main log of the run beside a screenshot, for whoever reads the failure.
            std::error_code ignored;
            if (!fs::exists(m_game->OutputFolder() / "failure.png"))
                m_game->Screenshot("failure");
            fs::copy_file(m_game->SaveFolder() / "mainlog.txt", m_game->OutputFolder() / "mainlog.txt",
                          fs::copy_options::overwrite_existing, ignored);
            ADD_FAILURE() << "step " << m_stepNumber << " \"" << name << "\" failed: " << failure.what();
            return;
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::printf("step %d \"%s\": %lld ms\n", m_stepNumber, name.c_str(), static_cast<long long>(took.count()));
        std::fflush(stdout);
    }

    // The game's pictures from earlier runs of these tests, per language: a first start that builds them
    // all takes far longer than a journey, and the cache has a test of its own.
    void ShareGraphicsCache(const std::string& language)
    {
        m_pictures =
            std::make_unique<testsupport::TSharedGraphicsCache>((m_root / "cache").string(), "journey-" + language);
    }

    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments = {"--screen-size", m_screenSize};
        if (!m_language.empty()) {
            arguments.push_back("--lang");
            arguments.push_back(m_language);
        }
        return arguments;
    }

    std::unique_ptr<NoNo::TBoard> ReadLevel(const std::string& path, bool withMarks)
    {
        auto board = std::make_unique<NoNo::TBoard>();
        try {
            board->LoadLevelText(path, withMarks);
        } catch (const NoNo::TLevelLoadError& error) {
            throw TJourneyFailure("the level file " + path + " could not be read: " + error.GetMessage());
        }
        return board;
    }

    NoNo::TProgressRecord ReadProfiles()
    {
        const std::string folder = (m_game->SaveFolder() / "").string();
        NoNo::TProfileStore store(folder, folder + "common/");
        const auto loaded = store.ReadUserFiles();
        if (!loaded)
            throw TJourneyFailure("the profiles in " + folder + " could not be read");
        return loaded->record;
    }

    fs::path SuspendedGamePath() const { return m_game->SaveFolder() / (m_playerName + "_suspended"); }

    void StartGame(std::vector<std::string> arguments)
    {
        m_levelStartsSeen = 0;
        m_game->Start(arguments);
    }

    // The level file of the next level start the log names; where its line is in the log.
    std::string StartedLevelFile(std::size_t* where = nullptr)
    {
        const std::string label = "Level started: ";
        const auto deadline = std::chrono::steady_clock::now() + kScreenLimit;
        for (;;) {
            const std::string log = m_game->Log();
            std::size_t at = std::string::npos;
            std::size_t count = 0;
            for (std::size_t next = log.find(label); next != std::string::npos; next = log.find(label, next + 1))
                if (++count == m_levelStartsSeen + 1)
                    at = next;
            if (at != std::string::npos) {
                ++m_levelStartsSeen;
                if (where != nullptr)
                    *where = at;
                std::string path = log.substr(at + label.size(), log.find('\n', at) - at - label.size());
                const std::size_t resumed = path.find(", resumed from ");
                m_lastLevelResumed = resumed != std::string::npos;
                if (m_lastLevelResumed)
                    path.erase(resumed);
                return path;
            }
            m_game->CheckHealth();
            if (std::chrono::steady_clock::now() >= deadline)
                throw TJourneyFailure("a level to start within " + std::to_string(kScreenLimit.count()) +
                                      " s (screen: " + m_game->CurrentScreen() + ")");
            std::this_thread::sleep_for(50ms);
        }
    }

    // Where the board of the level started at that place in the log stands (the first start of a board
    // size paints its pictures first).
    TBoardPlacement BoardOfLevel(std::size_t levelStart)
    {
        const auto deadline = std::chrono::steady_clock::now() + kFirstScreenLimit;
        for (;;) {
            const std::string log = m_game->Log();
            const std::size_t at = log.rfind("Board layout: ");
            if (at != std::string::npos && at > levelStart) {
                return journey::ReadBoardPlacement(log.substr(at + 14, log.find('\n', at) - at - 14));
            }
            m_game->CheckHealth();
            if (std::chrono::steady_clock::now() >= deadline)
                throw TJourneyFailure("the game to place the board of the level (screen: " + m_game->CurrentScreen() +
                                      ")");
            std::this_thread::sleep_for(50ms);
        }
    }

    journey::TScreenPoint FieldCentre(const TBoardPlacement& placement, int x, int y) const
    {
        const NoNo::TBoardLayout layout(placement.columns, placement.rows, placement.cell, placement.gap,
                                        placement.gaps, GFX::TMyPoint(placement.x, placement.y));
        const GFX::TMyPoint centre = layout.GetFieldCentre(x, y);
        return {centre.x, centre.y};
    }

    // Clicks gem fields of the solution, at most `count` of them (all with -1), row by row; each click must
    // reach the board. A player clicks again where a passing bubble took the click.
    void ClickGems(const NoNo::TBoard& solution, const TBoardPlacement& placement, int count, TMarks& clicked)
    {
        for (int y = 0; y < solution.GetHeight(); ++y)
            for (int x = 0; x < solution.GetWidth(); ++x) {
                if (count >= 0 && int(clicked.size()) >= count)
                    return;
                if (!NoNo::TBoardField::IsGemState(solution.GetField(x, y)->GetState()) ||
                    clicked.count({x, y, NoNo::FieldMarkNumber(NoNo::TFieldMark::Gem)}) != 0)
                    continue;
                const journey::TScreenPoint at = FieldCentre(placement, x, y);
                const std::string marked = "Field marked: " + std::to_string(x) + " " + std::to_string(y) + " " +
                                           std::to_string(NoNo::FieldMarkNumber(NoNo::TFieldMark::Gem)) + "\n";
                for (int attempt = 1;; ++attempt) {
                    const std::size_t before = m_game->Log().size();
                    m_game->ClickAt(at.x, at.y);
                    if (WaitForLogAfter(before, marked, 3s))
                        break;
                    if (attempt == 3)
                        throw TJourneyFailure("the gem at column " + std::to_string(x) + ", row " + std::to_string(y) +
                                              " marked by three clicks on (" + std::to_string(at.x) + ", " +
                                              std::to_string(at.y) + ")");
                }
                clicked.emplace(x, y, NoNo::FieldMarkNumber(NoNo::TFieldMark::Gem));
            }
    }

    bool WaitForLogAfter(std::size_t from, const std::string& text, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_game->Log().find(text, from) == std::string::npos) {
            m_game->CheckHealth();
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(30ms);
        }
        return true;
    }

    void PlayQuestJourney();

    // The steps a player takes, each waiting for the screen it leads to.

    void StartFirstTime()
    {
        StartGame(Arguments());
        // With no player yet, the main menu asks for a name at once.
        m_game->WaitForControl("namefield", kFirstScreenLimit);
    }

    void CreatePlayer(const std::string& name)
    {
        m_game->ClickControl("namefield", kControlLimit);
        m_game->Type(name);
        m_game->ClickControl("mr_ok", kControlLimit);
    }

    void WaitForMainMenu() { m_game->WaitForControl("quest", kScreenLimit); }

    // The name of the next top-level screen entered; the loading screen that comes before a part of the
    // game whose pictures are not loaded yet is passed over. Empty when none came in time and failLate
    // is false.
    std::string NextScreen(std::chrono::milliseconds limit = kScreenLimit, bool failLate = true)
    {
        for (;;) {
            const std::string line = m_game->WaitForLine("State entered: ", limit, failLate);
            if (line.empty())
                return {};
            const std::string screen = line.substr(line.find("State entered: ") + 15);
            // The statue on the temple map keeps its moods as states of their own.
            if (screen != "S0_LoadingResources" && screen.rfind("TStatue", 0) != 0)
                return screen;
        }
    }

    // Clicks the control until another screen comes, as a player clicks again on a button that did not
    // answer (a page takes no clicks while it is still coming in); that screen's name.
    std::string ClickForNextScreen(const std::string& tag)
    {
        for (int attempt = 1;; ++attempt) {
            m_game->ClickControl(tag, kScreenLimit);
            m_lastClickAt = std::chrono::steady_clock::now();
            const std::string screen = NextScreen(3s, attempt == 4);
            if (!screen.empty())
                return screen;
        }
    }

    // Clicks a box's button until the box has gone, as a player clicks again on a box still opening.
    void ClickUntilGone(const std::string& tag)
    {
        for (int attempt = 1;; ++attempt) {
            m_game->ClickControl(tag, kScreenLimit);
            const auto deadline = std::chrono::steady_clock::now() + 3s;
            while (m_game->HasControl(tag) && std::chrono::steady_clock::now() < deadline) {
                m_game->CheckHealth();
                std::this_thread::sleep_for(50ms);
            }
            if (!m_game->HasControl(tag))
                return;
            if (attempt == 4)
                throw TJourneyFailure("the button \"" + tag + "\" to close its box within four clicks (screen: " +
                                      m_game->CurrentScreen() + ")");
        }
    }

    // Clicks "next" on story and help pages until another screen comes; that screen's name.
    std::string ClickThroughPages(const std::string& first)
    {
        std::string screen = first;
        for (int page = 0; screen == "S80_StoryAndHelpScreens"; ++page) {
            if (page > 20)
                throw TJourneyFailure("the pages to end within 20 pages");
            screen = ClickForNextScreen("next");
        }
        return screen;
    }

    // Prints, beside the step times, how long after the click that led to it the board placed after
    // that place in the log came on the screen: the wait a player sees before a board.
    void ReportBoardAfterClick(const std::string& what, std::size_t from)
    {
        BoardOfLevel(from);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastClickAt);
        std::printf("  %s: its board on the screen %lld ms after the click\n", what.c_str(),
                    static_cast<long long>(took.count()));
        std::fflush(stdout);
    }

    // Plays the tutorial as a player who follows it does: "next" when it is offered, a note closed, else
    // a gem of the tutorial's board uncovered (the board takes only the gems of the line it teaches;
    // other clicks are not taken). With m_handFirstInTutorial the player, once the tools come in, first
    // strikes the cursed fields with the hand and reads the notes that brings before taking the hammer.
    // Ends when another screen comes; that screen's name.
    std::string PlayTutorial(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::set<std::pair<int, int>> tried;
        bool hammer = false;
        bool struckWithHand = !m_handFirstInTutorial;
        int32_t notesOnHandStrikes = 0;
        std::string board;
        std::size_t boardAt = 0;
        for (;;) {
            const std::string log = m_game->Log();
            const std::size_t left = log.find("State entered: ", m_tutorialFrom);
            if (left != std::string::npos) {
                const std::string screen = log.substr(left + 15, log.find('\n', left) - left - 15);
                if (screen != "S0_LoadingResources") {
                    if (m_handFirstInTutorial && notesOnHandStrikes == 0)
                        throw TJourneyFailure("a note on a cursed field struck with the hand");
                    return screen;
                }
                m_tutorialFrom = left + 1;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                throw TJourneyFailure("the tutorial to lead on within " + std::to_string(limit.count()) +
                                      " s (screen: " + m_game->CurrentScreen() + ")");
            const std::size_t boardLine = log.rfind("Tutorial board: ");
            if (boardLine != std::string::npos && boardLine != boardAt) {
                boardAt = boardLine;
                board = log.substr(boardLine + 16, log.find('\n', boardLine) - boardLine - 16);
                tried.clear();
            }
            // The page seen with "next" may be on its way out already: the click goes to the page the
            // screen settles on, if that one has it.
            if (m_game->HasControl("next")) {
                if (const std::optional<journey::TControlRect> next = m_game->SettledControl("next", kControlLimit))
                    m_game->ClickAt(next->x + next->width / 2, next->y + next->height / 2);
                tried.clear();
                std::this_thread::sleep_for(300ms);
                continue;
            }
            // The tutorial's note on a mistake ("hintclose"), or a professor's bubble: a click on its close
            // button must take it away, or the journey would go on past a note it only thinks it closed.
            // The tools have come in and the hand is still held: the cursed fields are struck with it first.
            const bool strikeWithHand = !struckWithHand && !hammer && m_game->HasControl("hammer");
            bool closed = false;
            for (const char* note : {"hintclose", "hintclose0", "hintclose1", "hintclose2"})
                if (!closed && m_game->HasControl(note)) {
                    m_game->ClickControl(note, kControlLimit);
                    m_game->WaitForControlGone(note, kControlLimit);
                    closed = true;
                    notesOnHandStrikes += strikeWithHand && std::string(note) == "hintclose" ? 1 : 0;
                }
            if (closed || board.empty()) {
                std::this_thread::sleep_for(300ms);
                continue;
            }
            const std::unique_ptr<NoNo::TBoard> solution = ReadLevel(board, false);
            const std::size_t layoutAt = log.rfind("Board layout: ");
            if (layoutAt == std::string::npos || layoutAt < boardAt) {
                std::this_thread::sleep_for(300ms);
                continue;
            }
            const TBoardPlacement placement =
                journey::ReadBoardPlacement(log.substr(layoutAt + 14, log.find('\n', layoutAt) - layoutAt - 14));
            // Gems with the hand; when the board takes none, cursed fields with the hammer. A field counts
            // as done once it took the mark of its kind (a wrong move is taken back).
            bool clicked = false;
            for (int y = 0; y < solution->GetHeight() && !clicked; ++y)
                for (int x = 0; x < solution->GetWidth() && !clicked; ++x) {
                    const bool gem = NoNo::TBoardField::IsGemState(solution->GetField(x, y)->GetState());
                    const bool wanted = strikeWithHand ? !gem : gem != hammer;
                    if (!wanted || tried.count({x, y}) != 0 ||
                        log.find("Field marked: " + std::to_string(x) + " " + std::to_string(y) + (gem ? " 1" : " 0"),
                                 boardAt) != std::string::npos)
                        continue;
                    tried.insert({x, y});
                    const journey::TScreenPoint at = FieldCentre(placement, x, y);
                    m_game->ClickAt(at.x, at.y);
                    clicked = true;
                }
            // The other tool only once its button is there to take: the tools come in with the page that
            // needs them, and a cursed field struck with the hand meanwhile is a mistake never tried again.
            if (!clicked && strikeWithHand) {
                tried.clear();
                struckWithHand = true;
            } else if (!clicked) {
                tried.clear();
                const char* other = hammer ? "hand" : "hammer";
                if (m_game->HasControl(other)) {
                    m_game->ClickControl(other, kControlLimit);
                    hammer = !hammer;
                }
            }
            std::this_thread::sleep_for(clicked ? 150ms : 500ms);
        }
    }

    // Plays the level that has just started: its file is read through the model, its board waited for,
    // its row hints read back, and `count` of its gems clicked (all with -1).
    TMarks PlayLevel(int count)
    {
        std::size_t levelStart = 0;
        m_levelFile = StartedLevelFile(&levelStart);
        m_placement = BoardOfLevel(levelStart);
        const std::unique_ptr<NoNo::TBoard> solution = ReadLevel(m_levelFile, false);
        if (solution->GetWidth() != m_placement.columns || solution->GetHeight() != m_placement.rows)
            throw TJourneyFailure("the board on the screen (" + std::to_string(m_placement.columns) + " x " +
                                  std::to_string(m_placement.rows) + ") to be the level file's");
        TMarks clicked;
        ClickGems(*solution, m_placement, count, clicked);
        return clicked;
    }

    TMarks SuspendedMarks()
    {
        if (!fs::exists(SuspendedGamePath()))
            throw TJourneyFailure("the suspended game " + SuspendedGamePath().string() + " to be kept");
        return MarksOf(*ReadLevel(SuspendedGamePath().string(), true));
    }

    const NoNo::TProfileState& CurrentProfile(NoNo::TProgressRecord& record)
    {
        record = ReadProfiles();
        if (std::string(record.currentProfileName) != m_playerName)
            throw TJourneyFailure("the current player " + m_playerName + ", the profiles name \"" +
                                  std::string(record.currentProfileName) + "\"");
        return record.profiles.at(record.currentProfileName);
    }

    void OpenGameMenu()
    {
        m_game->Tap("Escape");
        m_game->WaitForControl("mr_quit_mainmenu", kScreenLimit);
    }

    // Every row hint of more than one number the game drew from that place in the log on (each look of it:
    // plain, highlighted, greyed), against the hint of the board then played (the last "Tutorial board" or
    // "Level started" before it): each number where it belongs, and apart from its neighbour by a visible
    // gap (a blank of the hint font), never run together into one number. The count of such drawings.
    int CheckRowHintsDrawnApart(const std::string& log, std::size_t from)
    {
        std::string board;
        std::unique_ptr<NoNo::TBoard> solution;
        for (const char* label : {"Tutorial board: ", "Level started: "}) {
            const std::size_t at = log.rfind(label, from);
            if (at != std::string::npos && (board.empty() || at > log.rfind(board, from)))
                board = log.substr(at + std::string(label).size(), log.find('\n', at) - at - std::string(label).size());
        }
        int checked = 0;
        std::istringstream lines(log.substr(std::min(from, log.size())));
        for (std::string line; std::getline(lines, line);) {
            for (const char* label : {"Tutorial board: ", "Level started: "})
                if (line.rfind(label, 0) == 0) {
                    board = line.substr(std::string(label).size());
                    board = board.substr(0, board.find(", resumed from "));
                    solution.reset();
                }
            if (line.rfind("Hint row ", 0) != 0 || board.empty())
                continue;
            if (!solution)
                solution = ReadLevel(board, false);
            int y = -1;
            std::istringstream drawn(line.substr(9));
            char colon = 0;
            drawn >> y >> colon;
            if (y < 0 || y >= solution->GetHeight())
                continue;
            const std::string hint = solution->GetLine(y, true)->GetHint()->BuildHintText();
            std::vector<int> expected;
            std::istringstream numbers(hint);
            for (int number = 0; numbers >> number;)
                expected.push_back(number);
            if (expected.size() < 2)
                continue;
            // From the board outwards: the last number first.
            std::vector<std::tuple<int, int, int>> spans;
            int number = 0;
            char open = 0;
            int start = 0;
            int end = 0;
            char close = 0;
            while (drawn >> number >> open >> start >> end >> close)
                spans.emplace_back(number, start, end);
            std::vector<int> read;
            for (auto span = spans.rbegin(); span != spans.rend(); ++span)
                read.push_back(std::get<0>(*span));
            if (read != expected)
                throw TJourneyFailure("row " + std::to_string(y) + " of " + board + " to show the hint \"" + hint +
                                      "\", the game drew: " + line);
            for (std::size_t i = 1; i < spans.size(); ++i) {
                const auto& [nearNumber, nearStart, nearEnd] = spans[i - 1];
                const auto& [farNumber, farStart, farEnd] = spans[i];
                const int gap = nearStart - farEnd;
                const int narrower = std::min(nearEnd - nearStart, farEnd - farStart);
                if (gap < std::max(2, narrower / 4))
                    throw TJourneyFailure("the numbers " + std::to_string(farNumber) + " and " +
                                          std::to_string(nearNumber) + " of row " + std::to_string(y) + " of " + board +
                                          " drawn apart, but the gap between them is " + std::to_string(gap) +
                                          " pixels: they read \"" + std::to_string(farNumber) +
                                          std::to_string(nearNumber) + "\" (" + line + ")");
            }
            ++checked;
        }
        return checked;
    }

    std::unique_ptr<TGameUnderTest> m_game;
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_pictures;
    fs::path m_root;
    std::string m_screenSize = "1024x768";
    std::string m_language;
    std::string m_playerName = "Tester";
    bool m_lastLevelResumed = false;
    std::size_t m_levelStartsSeen = 0;
    std::size_t m_tutorialFrom = 0;
    std::string m_levelFile;
    TBoardPlacement m_placement;
    bool m_failed = false;
    bool m_handFirstInTutorial = false;
    bool m_picturesEveryStep = false;
    int m_stepNumber = 0;
    std::chrono::steady_clock::time_point m_lastClickAt = std::chrono::steady_clock::now();
    TMSVCGlobalBlowFish m_cipher;
};

} // namespace

// First start, a new player, the story, the tutorial, the temple map, a level solved, its tallies, the next
// level begun, left through the game menu and resumed, the game quit and started again.
void JourneyTest::PlayQuestJourney()
{
    TMarks firstMarks;
    int32_t suspendedScore = 0;
    Step("first start: the new-player box", [&] { StartFirstTime(); });
    Step("new player: name typed, OK", [&] {
        CreatePlayer(m_playerName);
        WaitForMainMenu();
    });
    Step("quest: the story begins", [&] {
        m_game->ClickControl("quest", kControlLimit);
        const std::string screen = NextScreen();
        if (screen != "S80_StoryAndHelpScreens")
            throw TJourneyFailure("the story's pages after \"Quest\", got " + screen);
    });
    std::string afterStory;
    std::size_t tutorialStart = 0;
    Step("story: paged through to its end", [&] { afterStory = ClickThroughPages("S80_StoryAndHelpScreens"); });
    Step("tutorial: played to the temple map", [&] {
        if (afterStory == "S14_RealTutorial" || afterStory == "S13_Tutorial") {
            m_tutorialFrom = m_game->Log().size();
            tutorialStart = m_game->Log().rfind("Tutorial board: ");
            if (tutorialStart != std::string::npos)
                ReportBoardAfterClick("tutorial", tutorialStart);
            afterStory = ClickThroughPages(PlayTutorial(100s));
        }
        if (afterStory != "S5_TempleSelection")
            throw TJourneyFailure("the temple map after the tutorial, got " + afterStory);
    });
    Step("temple map: play", [&] {
        m_game->ClickControl("play", kScreenLimit);
        NextScreen();
    });
    Step("level 1: solved by clicks", [&] {
        PlayLevel(-1);
        m_game->WaitForControl("additionabort", kScreenLimit);
    });
    Step("tallies: continue to level 2", [&] {
        // The first click may only end the counting of the tallies.
        ClickThroughPages(ClickForNextScreen("additionabort"));
    });
    Step("level 2: a few correct marks", [&] { firstMarks = PlayLevel(3); });
    Step("game menu: opened with Escape", [&] { OpenGameMenu(); });
    Step("game menu: \"Main Menu\"", [&] {
        m_game->ClickControl("mr_quit_mainmenu", kControlLimit);
        WaitForMainMenu();
        const TMarks kept = SuspendedMarks();
        if (kept != firstMarks)
            throw TJourneyFailure("the suspended game to hold the marks" + Describe(firstMarks) + ", it holds" +
                                  Describe(kept));
        NoNo::TProgressRecord record;
        suspendedScore = CurrentProfile(record).levelProgress.score;
    });
    Step("quest: resume offered and taken", [&] {
        m_game->ClickControl("quest", kControlLimit);
        m_game->WaitForControl("mr_choice1", kScreenLimit);
        ClickUntilGone("mr_choice1");
        std::size_t levelStart = 0;
        m_levelFile = StartedLevelFile(&levelStart);
        if (!m_lastLevelResumed)
            throw TJourneyFailure("the level resumed from the suspended game, it started afresh");
        BoardOfLevel(levelStart);
    });
    Step("resumed level: quit the game from its menu", [&] {
        OpenGameMenu();
        m_game->ClickControl("mr_quit", kControlLimit);
        const int code = m_game->WaitForExit(kExitLimit);
        if (code != 0)
            throw TJourneyFailure("the game to end with 0, it ended with " + std::to_string(code));
    });
    Step("resumed level: the same marks and score", [&] {
        const TMarks kept = SuspendedMarks();
        if (kept != firstMarks)
            throw TJourneyFailure("the resumed game to keep the marks" + Describe(firstMarks) + ", it holds" +
                                  Describe(kept));
        NoNo::TProgressRecord record;
        const int32_t score = CurrentProfile(record).levelProgress.score;
        if (score != suspendedScore)
            throw TJourneyFailure("the resumed level's score " + std::to_string(suspendedScore) + ", it is " +
                                  std::to_string(score));
    });
    Step("restart: player and progress kept", [&] {
        StartGame(Arguments());
        WaitForMainMenu();
        if (m_game->HasControl("namefield"))
            throw TJourneyFailure("the player kept, the game asks for a new one");
        NoNo::TProgressRecord record;
        const NoNo::TProfileState& profile = CurrentProfile(record);
        if (profile.levelsSolved < 1)
            throw TJourneyFailure("the solved level counted, the profile has " + std::to_string(profile.levelsSolved));
    });
    Step("restart: quest resumes the level", [&] {
        m_game->ClickControl("quest", kControlLimit);
        m_game->WaitForControl("mr_choice1", kScreenLimit);
        ClickUntilGone("mr_choice1");
        std::size_t levelStart = 0;
        StartedLevelFile(&levelStart);
        if (!m_lastLevelResumed)
            throw TJourneyFailure("the level resumed after the restart, it started afresh");
        BoardOfLevel(levelStart);
    });
    Step("quit: the marks kept once more", [&] {
        OpenGameMenu();
        m_game->ClickControl("mr_quit", kControlLimit);
        m_game->WaitForExit(kExitLimit);
        const TMarks kept = SuspendedMarks();
        if (kept != firstMarks)
            throw TJourneyFailure("the level resumed after the restart to keep the marks" + Describe(firstMarks) +
                                  ", it holds" + Describe(kept));
    });
    // Read back from the first run's log (the tutorial and the levels played): the hints of several numbers.
    Step("hints of several numbers drawn apart", [&] {
        std::ifstream in(m_game->SaveFolder() / "mainlog-run1.txt", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (CheckRowHintsDrawnApart(log, tutorialStart == std::string::npos ? 0 : tutorialStart) == 0)
            throw TJourneyFailure("a row hint of several numbers drawn in the tutorial or the levels");
    });
}
TEST_F(JourneyTest, QuestInEnglishAt1024x768)
{
    ShareGraphicsCache("en");
    m_screenSize = "1024x768";
    PlayQuestJourney();
}

TEST_F(JourneyTest, QuestInGermanAt640x480)
{
    ShareGraphicsCache("de");
    m_screenSize = "640x480";
    m_language = "de";
    // A player who strikes the cursed fields with the hand before taking the hammer still gets through.
    m_handFirstInTutorial = true;
    PlayQuestJourney();
}

// Beside the quest: options, players created, a player deleted, a new-player box cancelled, the credits
// left early, the arcade (locked for a new player, opened by the explorer's word) and left, and quit.
TEST_F(JourneyTest, OptionsPlayersCreditsAndArcade)
{
    ShareGraphicsCache("en");
    Step("first start: a new player", [&] {
        StartFirstTime();
        CreatePlayer(m_playerName);
        WaitForMainMenu();
    });
    Step("options: opened and closed with OK", [&] {
        m_game->ClickControl("options", kControlLimit);
        m_game->WaitForControl("fullscreen", kScreenLimit);
        ClickUntilGone("mr_ok");
        WaitForMainMenu();
    });
    Step("players: a second player created", [&] {
        m_game->ClickControl("profile", kControlLimit);
        m_game->ClickControl("add", kScreenLimit);
        CreatePlayer("Second");
        m_game->WaitForControlGone("namefield", kScreenLimit);
        m_game->WaitForControl("delete", kScreenLimit);
        NoNo::TProgressRecord record = ReadProfiles();
        if (record.profiles.count("Second") == 0)
            throw TJourneyFailure("the profiles to hold the player \"Second\"");
    });
    Step("players: the chosen player deleted, files and all", [&] {
        m_game->ClickControl("delete", kControlLimit);
        ClickUntilGone("mr_yes");
        const NoNo::TProgressRecord record = ReadProfiles();
        if (record.profiles.size() != 1)
            throw TJourneyFailure("one player left after the deletion, the profiles hold " +
                                  std::to_string(record.profiles.size()));
        const std::string gone = record.profiles.count("Second") != 0 ? m_playerName : std::string("Second");
        for (const auto& entry : fs::directory_iterator(m_game->SaveFolder()))
            if (entry.path().filename().string().rfind(gone, 0) == 0)
                throw TJourneyFailure("no file of the deleted player left, found " + entry.path().string());
    });
    Step("players: the new-player box cancelled with Escape", [&] {
        m_game->ClickControl("add", kControlLimit);
        m_game->ClickControl("namefield", kScreenLimit);
        m_game->Type("Nobody");
        m_game->Tap("Escape");
        m_game->WaitForControlGone("namefield", 5s);
        m_game->WaitForControl("delete", kScreenLimit);
        if (ReadProfiles().profiles.count("Nobody") != 0)
            throw TJourneyFailure("no player \"Nobody\" after the box was cancelled");
    });
    Step("players: closed with OK", [&] {
        ClickUntilGone("mr_ok");
        WaitForMainMenu();
    });
    Step("credits: left with Escape", [&] {
        m_game->ClickControl("credits", kControlLimit);
        const std::string screen = NextScreen();
        if (screen != "S200_Credits")
            throw TJourneyFailure("the credits, got " + screen);
        // They roll for a moment before the player has had enough.
        std::this_thread::sleep_for(1500ms);
        m_game->Tap("Escape");
        const std::string after = NextScreen(5s);
        if (after != "S3_MainMenu")
            throw TJourneyFailure("the main menu after the credits, got " + after);
        WaitForMainMenu();
    });
    Step("credits: left with a click", [&] {
        m_game->ClickControl("credits", kControlLimit);
        NextScreen();
        std::this_thread::sleep_for(1500ms);
        m_game->ClickAt(100, 100);
        const std::string after = NextScreen(5s);
        if (after != "S3_MainMenu")
            throw TJourneyFailure("the main menu after the credits, got " + after);
        WaitForMainMenu();
    });
    Step("arcade: locked for a new player, the box closed with OK", [&] {
        m_game->ClickControl("arcade", kControlLimit);
        m_game->WaitForControl("mr_ok", kScreenLimit);
        ClickUntilGone("mr_ok");
    });
    Step("arcade: opened by the explorer's word, its page paged through", [&] {
        m_game->Type("plumtreegold");
        m_game->ClickControl("arcade", kControlLimit);
        const std::string screen = ClickThroughPages(NextScreen());
        (void)screen;
        std::size_t levelStart = 0;
        const std::string level = StartedLevelFile(&levelStart);
        if (fs::path(level).filename() != "arcade.lv")
            throw TJourneyFailure("the arcade's level, got " + level);
        BoardOfLevel(levelStart);
    });
    Step("arcade: left through its menu", [&] {
        m_game->ClickControl("menu", kControlLimit);
        m_game->ClickControl("mr_quit_mainmenu_collapse", kScreenLimit);
        WaitForMainMenu();
    });
    Step("quit from the main menu", [&] {
        m_game->ClickControl("quit", kControlLimit);
        const int code = m_game->WaitForExit(kExitLimit);
        if (code != 0)
            throw TJourneyFailure("the game to end with 0, it ended with " + std::to_string(code));
    });
}

// The level editor, opened by a developer, is left with Escape for the main menu.
TEST_F(JourneyTest, TheLevelEditorIsLeftWithEscape)
{
    ShareGraphicsCache("en");
    Step("first start: a new player", [&] {
        StartFirstTime();
        CreatePlayer(m_playerName);
        WaitForMainMenu();
        m_game->ClickControl("quit", kControlLimit);
        m_game->WaitForExit(kExitLimit);
    });
    Step("the editor opened", [&] {
        std::vector<std::string> arguments = Arguments();
        arguments.insert(arguments.end(), {"--start-screen", "s32_leveleditor"});
        StartGame(arguments);
        m_game->WaitForState("S32_LevelEditor", kFirstScreenLimit);
        m_game->WaitForLine("Controls:", kScreenLimit);
    });
    Step("Escape leaves it", [&] {
        m_game->Tap("Escape");
        WaitForMainMenu();
    });
    Step("quit", [&] {
        m_game->ClickControl("quit", kControlLimit);
        m_game->WaitForExit(kExitLimit);
    });
}
