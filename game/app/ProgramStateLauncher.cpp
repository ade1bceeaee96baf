#include "game/app/ProgramStateLauncher.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/foundation/LogFile.h"
#include "game/model/GameRun.h"
#include "game/model/LevelLoadError.h"

#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/LevelSettings.h"
#include "game/model/LevelText.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tutorial/S13_Tutorial.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"

#include "game/boardview/BoardView.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/editor/T1000_Blittertest.h"

namespace NoNo {

namespace {

// The page the two-part tutorial opens with for a player before the first level.
constexpr int32_t kFirstPartFirstStep = 1;
constexpr std::size_t kBoardsAheadKept = 4;

// Where the boards will be drawn, in turn, for the current player; none when that is not known.
std::vector<TBoardPlacement> PlacementsOf(TUpcomingBoard board)
{
    TGameProgress* progress = GameProgress();
    const TProfileState* profile = progress != nullptr ? progress->GetCurrentProfile() : nullptr;
    if (profile == nullptr)
        return {};
    if (board == TUpcomingBoard::QuestLevel) {
        TTempleIndex* temples = TempleIndex();
        if (temples == nullptr || profile->currentLevel < 0 || profile->currentLevel >= temples->GetLevelCount())
            return {};
        const std::shared_ptr<TLevel> level = temples->GetLevel(profile->currentLevel);
        if (!level)
            return {};
        TBoardPlacement placement;
        placement.levelFile = level->path;
        placement.area = S41_Regular::QuestBoardArea();
        return {placement};
    }
    const TTutorialKind kind = board == TUpcomingBoard::FullTutorial ? TTutorialKind::Full : TTutorialKind::TwoPart;
    // The tutorial shows the board it starts on; the two-part tutorial's second part then reads its own.
    std::vector<std::string> files = {S13_Tutorial_2_Interactive::FirstBoardFile(kind)};
    if (kind == TTutorialKind::TwoPart &&
        TTutorialStepMachine::FirstStep(kind, profile->levelsSolved) != kFirstPartFirstStep)
        files.push_back(TTutorialStepMachine::kSecondPartBoard);
    std::vector<TBoardPlacement> placements;
    for (const std::string& file : files) {
        TBoardPlacement placement;
        placement.levelFile = GetLevelsDirectory() + file;
        // As the tutorial's own board: its colours and the demonstrations' gems.
        placement.area = S13_Tutorial_2_Interactive::BoardArea();
        placement.colourSet = S13_Tutorial_2_Interactive::kBoardColourSet;
        placement.extraColourStates = {TBoardRow::kMaskGemState};
        placements.push_back(placement);
    }
    return placements;
}

} // namespace

// Each state joins here as its library is built; until then the screens stay where they are.

template <class Maker> std::shared_ptr<TAbstractState> TProgramStateLauncher::CatchingDamagedLevel(const Maker& make)
{
    try {
        return make();
    } catch (const TLevelLoadError& damaged) {
        // The error names the file first ("<path>: <what is wrong>"); the player is told the level's name.
        const std::string& text = damaged.GetMessage();
        const std::string path = text.substr(0, text.find(": "));
        m_damagedLevel = std::filesystem::path(path).filename().string();
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("The level cannot be played: " + text);
        return nullptr;
    }
}

std::string TProgramStateLauncher::TakeDamagedLevel()
{
    return std::exchange(m_damagedLevel, std::string());
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateQuestLevel(std::shared_ptr<TLevel> level)
{
    TGameProgress* progress = GameProgress();
    if (!level || progress == nullptr || progress->GetCurrentProfile() == nullptr)
        return nullptr;
    return CatchingDamagedLevel([&] { return std::make_shared<S40_GameMain>(std::move(level)); });
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateLevelFromFile(const std::string& path, bool arcade)
{
    return CatchingDamagedLevel([&] { return std::make_shared<S40_GameMain>(path, arcade); });
}

// A tutorial teaches a player: without one, or without its board, the screen stays where it is.
std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateTutorial()
{
    TGameProgress* progress = GameProgress();
    if (progress == nullptr || progress->GetCurrentProfile() == nullptr)
        return nullptr;
    try {
        return CatchingDamagedLevel([] { return std::make_shared<S13_Tutorial>(); });
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateRealTutorial(int replay)
{
    TGameProgress* progress = GameProgress();
    if (progress == nullptr || progress->GetCurrentProfile() == nullptr)
        return nullptr;
    try {
        return CatchingDamagedLevel([replay] { return std::make_shared<S14_RealTutorial>(replay); });
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TProgramStateLauncher::PrepareRealTutorial(GFX::TCompositeBlitter& parent)
{
    TGameProgress* progress = GameProgress();
    const TProfileState* profile = progress != nullptr ? progress->GetCurrentProfile() : nullptr;
    if (profile == nullptr ||
        TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, profile->levelsSolved) != kFirstPartFirstStep)
        return false;
    // The pictures are built first, beside those in use and a script a tick; the preparation that
    // registers them for the tutorial then only takes them back from the graphics cache.
    if (PrepareBoardAhead(TUpcomingBoard::TwoPartTutorial, parent, false))
        return true;
    if (!m_tutorialPreparation)
        m_tutorialPreparation = std::make_unique<TTutorialBoardPreparation>(
            S13_Tutorial_2_Interactive::FirstBoardFile(TTutorialKind::TwoPart));
    return m_tutorialPreparation->Step(parent);
}

bool TProgramStateLauncher::PrepareBoardAhead(TUpcomingBoard board, GFX::TCompositeBlitter& parent,
                                              bool screenShowsBoard)
{
    for (const TBoardPlacement& placement : PlacementsOf(board))
        if (PrepareBoardAhead(placement, parent, screenShowsBoard))
            return true;
    return false;
}

bool TProgramStateLauncher::PreparePlayTestAhead(const TBoard& board, GFX::TCompositeBlitter& parent)
{
    // The modes that make boards of their own draw none of the level's.
    const int32_t mode = board.GetGameMode();
    if (mode == gmS43_UnterlevelMania || mode == gmS44_Collapse || mode == gmS47_BreakingTheBoard ||
        mode == gmS48_BonusCollapse || board.GetWidth() == 0 || board.GetHeight() == 0)
        return false;
    // As the regular game draws it; the editor's lettering is its own, so measuring may load the hint fonts.
    TBoardPlacement placement;
    placement.levelFile = S32_LevelEditor::GetPlayTestPath();
    placement.area = S41_Regular::QuestBoardArea();
    placement.levelText = BuildLevelText(board, false);
    return PrepareBoardAhead(placement, parent, false);
}

bool TProgramStateLauncher::PrepareBoardAhead(const TBoardPlacement& placement, GFX::TCompositeBlitter& parent,
                                              bool screenShowsBoard)
{
    // A preparation holds for the board scale it was told from: after another board it starts again.
    const float startScale = TBoardView::SharedScales().board;
    auto found = std::find_if(m_boardsAhead.begin(), m_boardsAhead.end(), [&](const auto& ahead) {
        return ahead.first == startScale && ahead.second->GetPlacement() == placement;
    });
    if (found == m_boardsAhead.end()) {
        m_boardsAhead.emplace_back(startScale, std::make_unique<TBoardAhead>(placement, screenShowsBoard));
        if (m_boardsAhead.size() > kBoardsAheadKept)
            m_boardsAhead.erase(m_boardsAhead.begin());
        found = std::prev(m_boardsAhead.end());
    }
    const bool more = found->second->Step(parent);
    // Told with what measuring had to load first, the scale it started from is the one loaded now.
    found->first = TBoardView::SharedScales().board;
    return more;
}

std::shared_ptr<TAbstractState> TProgramStateLauncher::CreateByKey(const std::string& key)
{
    if (key == "s41_regular") {
        // The current player's current level of the quest; nothing without a player.
        TGameProgress* progress = GameProgress();
        TTempleIndex* temples = TempleIndex();
        TProfileState* profile = progress != nullptr ? progress->GetCurrentProfile() : nullptr;
        if (profile == nullptr || temples == nullptr || profile->currentLevel < 0 ||
            profile->currentLevel >= temples->GetLevelCount())
            return nullptr;
        return CreateQuestLevel(temples->GetLevel(profile->currentLevel));
    }
    // The level editor and the developer's test screens.
    if (key == "s32_leveleditor")
        return std::make_shared<S32_LevelEditor>(ToolkitPathChooser());
    if (key == "T1000_Blittertest")
        return std::make_shared<T1000_Blittertest>();
    return nullptr;
}

} // namespace NoNo
