/*
 * Keeps the profiles, the current player's name and the arcade table in one record in memory,
 * which the profile store reads and writes as a whole. New scores, high-score rows and suspended
 * levels change the live record and are saved at once. The current player is held by name and
 * looked up at each use, so no pointer to a profile is kept from one call to the next. A
 * once-a-second tick from the host adds to the play time in memory without saving.
 */
#include "game/model/GameProgress.h"

#include "game/model/GameRun.h"

#include <algorithm>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/LogFile.h"
#include "game/model/PlayerFiles.h"
#include "game/model/ProfileArchive.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"

namespace NoNo {

TGameProgress::TGameProgress(IProgressHost* host, TProfileStore store) : m_host(host), m_store(std::move(store))
{
    if (m_host != nullptr)
        m_host->ConnectSecondListener(this, [this] { OnSecondTick(); });
    // From here on GameProgress() hands out this object. The run does not own it, so the
    // destructor has to take the pointer back.
    EnterGameData(CurrentGameRun().data.progress, *this);
}

TGameProgress::~TGameProgress()
{
    // Clears the run's pointer only if it still names this object, so the end of an older instance
    // leaves a newer one in place.
    LeaveGameData(CurrentGameRun().data.progress, *this);
    DisconnectAll(false);
}

TGameProgress::TProfileMap::iterator TGameProgress::FindCurrentProfile()
{
    return m_record.profiles.find(m_record.currentProfileName);
}

TProfileState* TGameProgress::GetCurrentProfile()
{
    const auto found = FindCurrentProfile();
    return found == m_record.profiles.end() ? nullptr : &found->second;
}

void TGameProgress::AddProfile(const TMyAnsiString& name)
{
    // Without a temple index the score list starts empty, and StoreLevelScore lengthens it when a
    // score comes in.
    TProfileState profile;
    if (const TTempleIndex* temples = TempleIndex())
        profile.bestScores.assign(std::size_t(temples->GetLevelCount()), 0);
    if (const TRankIndex* ranks = RankIndex())
        profile.nextRankScore = ranks->GetRank(0)->requiredPoints;
    profile.AppendZeroTallies();
    m_record.profiles.emplace(name, std::move(profile));
    m_record.currentProfileName = name;
    if (m_host != nullptr)
        m_host->OpenPlayerLog();
}

void TGameProgress::DeleteProfile(const TMyAnsiString& name)
{
    m_record.profiles.erase(name);
    // Deleting another player leaves the selection alone. Otherwise the first name in the map's
    // order takes over, and with no profile left the name becomes empty.
    if (!m_record.currentProfileName.empty() && m_record.profiles.count(m_record.currentProfileName) != 0)
        return;
    m_record.currentProfileName = m_record.profiles.empty() ? TMyAnsiString() : m_record.profiles.begin()->first;
}

void TGameProgress::AdvanceLevel(int32_t levelIndex, TProfileState& profile)
{
    // Done before the replay check, so finishing a replayed level ends its suspension too.
    profile.suspendedLevel = -1;
    const auto replay = std::find(profile.replayList.begin(), profile.replayList.end(), levelIndex);
    if (replay != profile.replayList.end()) {
        // Only the first matching entry goes. The counts of solved levels and the current level
        // stay as they are, because the player has been past this level before.
        profile.replayList.erase(replay);
        return;
    }
    ++profile.levelsSolved;
    ++profile.currentLevel;

    struct Skip
    {
        int32_t from;
        int32_t to;
        const char* line;
    };
    // Skips apply while the counter is at most half the levels solved, this one included: with 10
    // solved, a counter of 5 skips and one of 6 does not. Doubling in 64 bits keeps a large
    // counter from overflowing.
    const auto applySkips = [&](int32_t counter, std::initializer_list<Skip> skips) {
        if (int64_t(profile.levelsSolved) < 2 * int64_t(counter))
            return;
        for (const Skip& skip : skips)
            if (profile.currentLevel == skip.from) {
                profile.currentLevel = skip.to;
                if (m_host != nullptr)
                    m_host->WritePlayerLog(skip.line);
                // Leaving after the first match keeps one jump from leading into another row of
                // the list.
                return;
            }
    };
    // A player who rarely errs skips early levels; one who rarely guesses skips later ones.
    applySkips(profile.mistakeCounter,
               {{5, 8, "Skipping 3 levels..."}, {12, 15, "Skipping 3 levels..."}, {16, 18, "Skipping 2 levels..."}});
    // The first list lands at 18 at the furthest and this one starts at 26, so a call makes at
    // most one jump.
    applySkips(profile.guessCounter, {{26, 30, "Skipping 4 levels..."},
                                      {34, 37, "Skipping 3 levels..."},
                                      {44, 47, "Skipping 3 levels..."},
                                      {55, 58, "Skipping 3 levels..."}});
    SaveProfiles();
}

bool TGameProgress::StoreLevelScore(int32_t levelIndex, int32_t score)
{
    TProfileState* profile = GetCurrentProfile();
    if (profile == nullptr || levelIndex < 0)
        return false;
    // The list can be shorter than the index. New places are filled with 0, so a first score has
    // to be above 0 to be kept.
    if (profile->bestScores.size() <= std::size_t(levelIndex))
        profile->bestScores.resize(std::size_t(levelIndex) + 1, 0);
    int32_t& stored = profile->bestScores[std::size_t(levelIndex)];
    if (score <= stored)
        return false;
    stored = score;
    SaveProfiles();
    return true;
}

THighScore TGameProgress::GetBestForLevel(int32_t levelIndex) const
{
    THighScore best;
    if (levelIndex < 0)
        return best;
    for (const auto& [name, profile] : m_record.profiles) {
        if (profile.bestScores.size() <= std::size_t(levelIndex))
            continue;
        const int32_t score = profile.bestScores[std::size_t(levelIndex)];
        // The strict comparison leaves equal scores with the name that comes first in the map.
        if (score > best.score) {
            best.name = name;
            best.score = score;
        }
    }
    return best;
}

THighScore TGameProgress::GetHighScore(uint32_t place) const
{
    return place < m_record.highScores.size() ? m_record.highScores[place] : THighScore();
}

int32_t TGameProgress::InsertHighScore(const THighScore& row)
{
    auto& table = m_record.highScores;
    // Looks for a strictly lower score, so a new row goes behind rows of the same score. In the
    // default table 60000 lands before 50000 and gets place 4, and the row of 5000 drops off the
    // end.
    const auto lower = std::find_if(table.begin(), table.end(),
                                    [&](const THighScore& existing) { return existing.score < row.score; });
    // No row is lower, so the new one would only fall off again. An empty table ends here too.
    if (lower == table.end())
        return 0;
    const int32_t place = int32_t(lower - table.begin()) + 1;
    table.insert(lower, row);
    table.pop_back();
    SaveProfiles();
    return place;
}

void TGameProgress::ResetHighScores()
{
    m_record.highScores = DefaultHighScores(GetLanguageCode());
}

bool TGameProgress::StoreSuspendedLevel(int32_t levelIndex, const TCurrentLevelProgress& progress)
{
    TProfileState* profile = GetCurrentProfile();
    if (profile == nullptr)
        return false;
    // Both values are set before the one save, so level number and progress reach the disk
    // together. If the save fails, they still stand in memory.
    profile->suspendedLevel = levelIndex;
    profile->levelProgress = progress;
    return SaveProfiles();
}

std::string TGameProgress::GetSuspendedGamePath() const
{
    return SuspendedGamePath(GetSaveDataPath(), m_record.currentProfileName);
}

bool TGameProgress::LoadProfiles()
{
    std::optional<TProfileStore::TLoaded> loaded = m_store.Load();
    if (!loaded) {
        // Players were saved, but none could be read: whoever starts now should know why the game
        // asks for a new name, and where their files are.
        if (!m_store.GetUnreadableFiles().empty() && m_host != nullptr)
            m_host->TellProfilesUnreadable(m_store.GetUnreadableFiles());
        ResetHighScores();
        return false;
    }
    if (!loaded->workingFileKeptAs.empty() && m_host != nullptr)
        m_host->TellProfilesRestoredFromBackup(loaded->workingFileKeptAs);
    // The repairs below work on the loaded record, and the live one is replaced only when they are
    // done.
    TProgressRecord& record = loaded->record;
    FillUpHighScores(record.highScores, GetLanguageCode());
    // A current name that names no profile would leave the screens without a player to show.
    if (!record.currentProfileName.empty() && record.profiles.count(record.currentProfileName) == 0)
        record.currentProfileName = record.profiles.empty() ? TMyAnsiString() : record.profiles.begin()->first;
    m_record = std::move(record);
    // False does not mean that nothing was loaded: the record is in use, but it did not come from
    // the working file.
    return loaded->fromWorkingFile;
}

bool TGameProgress::SaveProfiles()
{
    const bool saved = m_store.Save(m_record);
    // m_unsaved still holds the outcome of the save before, so it must be tested before it is
    // updated. That is how a run of failures tells the player once.
    if (!saved && !m_unsaved && m_host != nullptr)
        m_host->TellProgressNotSaved(m_store.GetLastSaveFailure().errorNumber);
    m_unsaved = !saved;
    // The file keeps the values written; the live profiles take the form the next load gives them.
    for (auto& entry : m_record.profiles)
        NormaliseQuestCycle(entry.second);
    return saved;
}

bool TGameProgress::SaveProfilesIfChanged()
{
    // After a failed save the write is tried again without asking for the comparison.
    if (!m_unsaved && m_store.HoldsAsLastWritten(m_record))
        return true;
    return SaveProfiles();
}

void TGameProgress::OnSecondTick()
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The first tick has none before it and counts 0. The clock moves on before the returns below,
    // so time spent idle or in another window is dropped instead of being added at the next
    // counted tick.
    const int64_t elapsed = m_ticked ? GFX::TMyTime::Minus(now, m_lastTick).ToMilliseconds() : 0;
    m_lastTick = now;
    m_ticked = true;
    if (m_host == nullptr || !m_host->IsWindowActive())
        return;
    // At exactly 90000 milliseconds the player already counts as away.
    if (GFX::TMyTime::Minus(now, m_host->GetLastInputTime()).ToMilliseconds() >= kIdleMilliseconds)
        return;
    if (TProfileState* profile = GetCurrentProfile())
        profile->playTime = int32_t(int64_t(profile->playTime) + elapsed);
}

} // namespace NoNo
