// A play-test from the level editor on the real game screen: the game screen loads the board's
// pictures and hint fonts at its own scale, and the editor, back from it, shows its board as before.

#include "tests/game/editor/LevelEditorOnHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/boardview/BoardSprites.h"
#include "game/editor/EditorBoardView.h"
#include "game/model/GameProgress.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/UpcomingBoard.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const kGameScreenScripts[] = {"development-only.krc", "game-screen.krc", "gems.krc", "numerics.krc"};
const char* const kTileColours[] = {"lgreen", "red",  "orange", "yellow", "blue",  "white", "black", "lblue",
                                    "purple", "pink", "brown",  "dgreen", "lgrey", "dgrey", "vdgrey"};

std::vector<std::string> TileScripts()
{
    std::vector<std::string> scripts = {"board-processed.krc", "board-empty-processed.krc"};
    for (const char* colour : kTileColours)
        scripts.push_back(std::string("board-") + colour + "-processed.krc");
    return scripts;
}

// The scripts the main log says were built (or taken from the cache) after the given length of it.
std::set<std::string> ScriptsBuiltSince(std::uintmax_t logLength)
{
    std::ifstream log(TMainLogFile::GetSingleton()->GetPath());
    log.seekg(std::streamoff(logLength));
    std::set<std::string> scripts;
    std::string line;
    while (std::getline(log, line))
        if (line.rfind("building ", 0) == 0)
            scripts.insert(line.substr(9, line.find(' ', 9) - 9));
    return scripts;
}

std::uintmax_t LogLength()
{
    return std::filesystem::file_size(TMainLogFile::GetSingleton()->GetPath());
}

// The game's launcher, counting the pieces of the play test's pictures the editor asks for.
class TCountingLauncher : public NoNo::TProgramStateLauncher
{
public:
    bool PreparePlayTestAhead(const NoNo::TBoard& board, GFX::TCompositeBlitter& parent) override
    {
        ++pieces;
        return TProgramStateLauncher::PreparePlayTestAhead(board, parent);
    }

    int pieces = 0;
};

class EditorPlayTestOnHostTest : public editortest::LevelEditorOnHostTest
{
protected:
    void SetUp() override
    {
        LevelEditorOnHostTest::SetUp();
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : kGameScreenScripts)
            ASSERT_FLOAT_EQ(host->BuildResources(script, false, scale, nullptr, false), scale) << script;
        GFX::TService<NoNo::IGameStateLauncher>::Register(m_launcher);
        // The game screen's waits pump events and sleep on the tick count: it moves on with the real time too.
        m_ticking = std::thread([this] {
            while (!m_stopTicking) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                menutest::AdvanceFakeTicks(5);
            }
        });
    }

    // The clock then moves with the frames alone (for tests that never enter the game screen).
    void StopTicking()
    {
        m_stopTicking = true;
        if (m_ticking.joinable())
            m_ticking.join();
    }

    void TearDown() override
    {
        StopTicking();
        LevelEditorOnHostTest::TearDown();
        GFX::TService<NoNo::IGameStateLauncher>::Withdraw(m_launcher);
    }

    // Every text drawn in the board's area (the hint numbers beside the board): its font, text and box.
    std::vector<std::string> TextsBesideTheBoard()
    {
        std::vector<std::string> texts;
        CollectTexts(*editor->GetScreen(), NoNo::S32_LevelEditor::GetBoardArea(), texts);
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // Where each tile stands and how large it is drawn.
    std::vector<std::string> Tiles()
    {
        std::vector<std::string> tiles;
        editor->GetBoard()->ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
            GFX::TBlitter* tile = NoNo::Sprite(*field).GetBlitter();
            tiles.push_back(tile == nullptr ? "none" : Describe(tile->GetCurrentRect()));
        });
        return tiles;
    }

    static std::string ScaleText(std::optional<float> scale) { return scale ? FloatToString(*scale, 7) : "not loaded"; }

    static std::string ScriptScale(const std::string& script)
    {
        return ScaleText(GFX::TResManager::GetSingleton()->GetScriptScale(script));
    }

    // A board painted in the editor, play-tested on the real game screen and shown again when the level
    // ends: its hint numbers and tiles are as they were before the play-test.
    void PlayTestAndComeBack()
    {
        NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress.AddProfile("Ada");
        StartEditor();
        MakeBoard("15", "12");
        host->DoFrame(true, false, false);
        // A row of five numbers and a column of two, in two colours; a frame after each click, as a player's
        // clicks come.
        const auto paint = [this](int32_t x, int32_t y) {
            Click(x, y, SDL_BUTTON_LEFT);
            host->DoFrame(true, false, false);
        };
        Command("brush_6");
        for (int32_t x = 0; x < 15; x += 3)
            paint(x, 2);
        paint(4, 9);
        Command("brush_1");
        paint(5, 9);
        const std::vector<std::string> hints = TextsBesideTheBoard();
        const std::vector<std::string> tiles = Tiles();
        ASSERT_GE(hints.size(), 25u) << "a number beside every line";
        const std::string editorScale = ScaleText(NoNo::TEditorBoardView().ChooseTileScale(
            *editor->GetBoard(), NoNo::S32_LevelEditor::GetBoardArea(), host->GetSurfaceFactory()->GetScaleFactor()));
        ASSERT_EQ(ScriptScale("board-processed.krc"), editorScale);

        Command("play");
        ApplySwitch();
        auto* game = dynamic_cast<NoNo::S40_GameMain*>(Manager().GetCurrentState().get());
        ASSERT_NE(game, nullptr) << "the real game screen plays the level";
        host->RunFramesFor(3000, false);
        // The game screen drew the board at a scale of its own, with its own hint fonts.
        ASSERT_NE(ScriptScale("board-processed.krc"), editorScale);
        ASSERT_TRUE(GFX::TResManager::GetSingleton()->HasResource("hints") ||
                    GFX::TResManager::GetSingleton()->HasResource("hints2"));

        // Only the pictures the game screen left at another scale are loaded again.
        std::set<std::string> changed;
        for (const std::string& script : TileScripts())
            if (ScriptScale(script) != editorScale)
                changed.insert(script);
        const std::uintmax_t logLength = LogLength();

        // The level ends and the game goes back in its history.
        Manager().PopState();
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), editor);
        host->DoFrame(true, false, false);
        EXPECT_EQ(TextsBesideTheBoard(), hints);
        EXPECT_EQ(Tiles(), tiles);
        for (const std::string& script : TileScripts())
            EXPECT_EQ(ScriptScale(script), editorScale) << script;
        std::set<std::string> reloaded = ScriptsBuiltSince(logLength);
        const std::vector<std::string> tileScripts = TileScripts();
        std::erase_if(reloaded, [&tileScripts](const std::string& script) {
            return std::find(tileScripts.begin(), tileScripts.end(), script) == tileScripts.end();
        });
        EXPECT_EQ(reloaded, changed);
        // Painting rebuilds a line's hint in the editor's lettering alone.
        Command("brush_6");
        Click(1, 5, SDL_BUTTON_LEFT);
        Click(1, 5, SDL_BUTTON_RIGHT);
        host->DoFrame(true, false, false);
        EXPECT_EQ(TextsBesideTheBoard(), hints);
    }

    TCountingLauncher m_launcher;
    std::atomic<bool> m_stopTicking{false};
    std::thread m_ticking;

private:
    static std::string Describe(const GFX::TMyRect& rect)
    {
        return std::to_string(rect.origin.x) + "," + std::to_string(rect.origin.y) + " " + std::to_string(rect.width) +
               "x" + std::to_string(rect.height);
    }

    static void CollectTexts(GFX::TCompositeBlitter& parent, const GFX::TMyRect& area, std::vector<std::string>& texts)
    {
        for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
            GFX::TBlitter* child = parent.GetChild(i);
            if (child->IsObsolete() || !child->IsVisible())
                continue;
            if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(child))
                CollectTexts(*composite, area, texts);
            auto* text = dynamic_cast<GFX::TFontBlitter*>(child);
            if (text == nullptr)
                continue;
            const GFX::TMyRect box = text->GetCurrentRect();
            if (GFX::IntersectRects(box, area) == box)
                texts.push_back(text->GetFontResourceName() + " \"" + text->GetText() + "\" " + Describe(box));
        }
    }
};

// One host a process: each screen size is a fixture of its own, its size set before the host is made.
class EditorPlayTestAt640x480Test : public EditorPlayTestOnHostTest
{
    testsupport::ScopedEnvironment m_size{"MARROWDALE_SCREEN_SIZE", std::string("640x480")};
};

class EditorPlayTestAt1024x768Test : public EditorPlayTestOnHostTest
{
    testsupport::ScopedEnvironment m_size{"MARROWDALE_SCREEN_SIZE", std::string("1024x768")};
};

// The play test's pictures built ahead while the editor's board rests.
class EditorPlayTestAheadTest : public EditorPlayTestOnHostTest
{
protected:
    EditorPlayTestAheadTest() { m_boardPicturesFromScratch = true; }

    // A board of a size played nowhere else, painted in two colours, a frame after each click.
    void PaintBoard(const std::string& width, const std::string& height)
    {
        StartEditor();
        MakeBoard(width, height);
        host->DoFrame(true, false, false);
        for (const auto& [brush, x, y] : {std::tuple{"brush_6", 0, 0}, {"brush_6", 3, 2}, {"brush_1", 4, 5}}) {
            Command(brush);
            Click(x, y, SDL_BUTTON_LEFT);
            host->DoFrame(true, false, false);
        }
    }

    bool Preparing() const { return editor->IsPreparingPlayTest(); }

    // The pointer moved onto the field, no button held.
    void MoveOver(int32_t x, int32_t y)
    {
        const GFX::TMyPoint centre = NoNo::LayoutOf(*editor->GetBoard()).GetFieldCentre(x, y);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = Uint16(centre.x);
        event.motion.y = Uint16(centre.y);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // Frames until the editor has nothing more to prepare (a bound, never reached when all is well).
    void RunWhilePreparing()
    {
        for (int i = 0; i < 200 && Preparing(); ++i)
            host->RunFramesFor(100, false);
    }

    // The scripts the level's entry builds, the play test run until its board has come in.
    uint64_t BuiltByPlayTest()
    {
        const uint64_t built = GFX::TResourceBuilder::GetSingleton()->GetBuiltScriptCount();
        Command("play");
        ApplySwitch();
        EXPECT_NE(dynamic_cast<NoNo::S40_GameMain*>(Manager().GetCurrentState().get()), nullptr);
        host->RunFramesFor(3000, false);
        return GFX::TResourceBuilder::GetSingleton()->GetBuiltScriptCount() - built;
    }

    static int PreparedSince(std::uintmax_t logLength)
    {
        TMainLogFile::GetSingleton()->Flush();
        std::ifstream log(TMainLogFile::GetSingleton()->GetPath());
        log.seekg(std::streamoff(logLength));
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find("Board prepared ahead: ") != std::string::npos ? 1 : 0;
        return count;
    }

    testsupport::ScopedEnvironment m_size{"MARROWDALE_SCREEN_SIZE", std::string("1024x768")};
};

TEST_F(EditorPlayTestAt640x480Test, BackFromAPlayTestTheBoardKeepsTheEditorsHintLetteringAndTileSize)
{
    PlayTestAndComeBack();
}

TEST_F(EditorPlayTestAt1024x768Test, BackFromAPlayTestTheBoardKeepsTheEditorsHintLetteringAndTileSize)
{
    PlayTestAndComeBack();
}

// The board rests in the editor: the pictures its play test needs are built a piece a tick, the editor
// rests once they are ready, and the play test enters building nothing.
TEST_F(EditorPlayTestAheadTest, ThePlayTestOfABoardThatRestedBuildsNothingAndTheEditorRestsAfter)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    PaintBoard("17", "13");
    const std::uintmax_t start = LogLength();
    ASSERT_TRUE(Preparing()) << "a changed board is prepared for its play test";
    RunWhilePreparing();
    ASSERT_FALSE(Preparing()) << "and the editor rests once all is ready";
    EXPECT_GT(PreparedSince(start), 0);

    EXPECT_EQ(BuiltByPlayTest(), 0u) << "the play test takes the pictures built ahead";

    // Back in the editor, the same board: a look that all is ready, and the editor rests again.
    Manager().PopState();
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), editor);
    RunWhilePreparing();
    EXPECT_FALSE(Preparing());
    const std::uintmax_t back = LogLength();
    host->RunFramesFor(1000, false);
    EXPECT_EQ(PreparedSince(back), 0) << "nothing more is made while the board rests";
}

// A piece may take a long frame: none is built while the player's hand is at work, and a hand coming
// while they are built puts the rest off until the board has rested again.
TEST_F(EditorPlayTestAheadTest, NoPieceIsBuiltUntilTheBoardHasRestedFromThePlayersHand)
{
    StopTicking();
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    PaintBoard("18", "14");
    ASSERT_TRUE(Preparing());
    const int32_t justBefore = NoNo::kBoardAheadRestMs - 100;
    const std::vector<std::pair<const char*, std::function<void()>>> hands = {
        {"a move over the board", [this] { MoveOver(2, 3); }},
        {"a right click on a blank field", [this] { Click(9, 9, SDL_BUTTON_RIGHT); }},
        {"a key", [this] { Type('q'); }},
    };
    for (const auto& [hand, act] : hands) {
        host->RunFramesFor(justBefore, false);
        act();
        EXPECT_EQ(m_launcher.pieces, 0) << hand;
    }
    host->RunFramesFor(justBefore, false);
    EXPECT_EQ(m_launcher.pieces, 0) << "the last hand put the rest off";
    // Past the rest, before the piece after the first.
    const int32_t pastRest = 100 + NoNo::kBoardAheadPeriodMs / 2;
    host->RunFramesFor(pastRest, false);
    EXPECT_EQ(m_launcher.pieces, 1) << "the board rested: the pieces begin";

    for (const auto& [hand, act] : hands) {
        ASSERT_TRUE(Preparing()) << "pieces left for " << hand;
        const int before = m_launcher.pieces;
        act();
        host->RunFramesFor(justBefore, false);
        EXPECT_EQ(m_launcher.pieces, before) << hand << " stops the run of pieces";
        host->RunFramesFor(pastRest, false);
        EXPECT_EQ(m_launcher.pieces, before + 1) << "rested again after " << hand;
    }
    RunWhilePreparing();
    EXPECT_FALSE(Preparing()) << "all is built in the end";
}

// Played at once, before the board has rested, the play test builds its own pictures: what the
// test above shows comes from the pictures built ahead.
TEST_F(EditorPlayTestAheadTest, ThePlayTestOfABoardThatDidNotRestBuildsItsPictures)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    PaintBoard("19", "11");
    ASSERT_TRUE(Preparing());
    EXPECT_GT(BuiltByPlayTest(), 0u);
    EXPECT_FALSE(Preparing()) << "the editor left behind does not keep ticking";
}

} // namespace
