#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/model/HighScore.h"
#include "game/model/ProfileState.h"
#include "game/model/ProfileStore.h"
#include "game/model/ProgressHost.h"
#include "game/model/ProgressRecord.h"

namespace NoNo {

// Everything the game remembers about its players: one profile per name, the current player, the
// arcade high-score table and the edition text, kept in the profile files. It also counts the
// current player's play time once a second. The game control makes the one instance.
class TGameProgress : public GFX::TTrackableListener
{
public:
    using TProfileState = NoNo::TProfileState;
    using TProfileMap = std::map<TMyAnsiString, TProfileState>;

    // A pause without input counts this long, then the player is taken to be away.
    static constexpr int64_t kIdleMilliseconds = 90000;

    // host may be null (no play-time count, no player log). The store decides where the files are.
    TGameProgress(IProgressHost* host, TProfileStore store);
    ~TGameProgress() override;

    std::string GetPlayerName() const { return m_record.currentProfileName; }
    const TMyAnsiString& GetCurrentProfileName() const { return m_record.currentProfileName; }
    // Selecting a player: the caller then has the game control reopen the player's log.
    void SetCurrentProfileName(const TMyAnsiString& name) { m_record.currentProfileName = name; }
    // The current profile; end of the map when none is chosen.
    TProfileMap::iterator FindCurrentProfile();
    TProfileState* GetCurrentProfile();
    TProfileMap& GetProfiles() { return m_record.profiles; }
    const TProfileMap& GetProfiles() const { return m_record.profiles; }

    // A profile with the new-player defaults, made current; a name that exists keeps its profile.
    // Does not save.
    void AddProfile(const TMyAnsiString& name);
    // Removes the profile; the current name then names the first profile left, or none. Does not
    // save.
    void DeleteProfile(const TMyAnsiString& name);

    // Moves the profile on after the level was solved, with the level skips of a good player, and
    // saves; a level from the replay list is only taken off that list.
    void AdvanceLevel(int32_t levelIndex, TProfileState& profile);
    // Keeps a better score of the current profile for the level and saves; false when not better.
    bool StoreLevelScore(int32_t levelIndex, int32_t score);
    // The best score of any profile for the level, with its profile's name; the empty row for none.
    THighScore GetBestForLevel(int32_t levelIndex) const;

    // The row at the place (0 the top), or the empty row beyond the table.
    THighScore GetHighScore(uint32_t place) const;
    const std::vector<THighScore>& GetHighScores() const { return m_record.highScores; }
    // Enters the row before the first row of a lower score and saves: its place from 1, or 0 when
    // it does not enter (the table keeps its length).
    int32_t InsertHighScore(const THighScore& row);
    void ResetHighScores();

    // Keeps the level left in the middle in the current profile and saves at once, so the
    // suspension on disk always matches the suspended-game file. False when the save failed.
    bool StoreSuspendedLevel(int32_t levelIndex, const TCurrentLevelProgress& progress);
    // Where the current player's suspended game lies.
    std::string GetSuspendedGamePath() const;

    // True when a working file was read. Whatever could be read replaces the live data only as a
    // whole; with nothing readable the live data stays and the table becomes the default one.
    bool LoadProfiles();
    // Writes the profile files; false (logged, never fatal) when the working file could not be
    // written, which leaves the old one on disk. The progress then stays in memory and is unsaved
    // until a later save succeeds; the host tells the player at the first failure of such a run.
    bool SaveProfiles();
    // Saves only what differs from the files this run last wrote (the game's end, after a quit
    // that saved already); true when the files hold the live data.
    bool SaveProfilesIfChanged();
    bool HasUnsavedProgress() const { return m_unsaved; }
    // The system's error number of the last failed save; 0 when none is known.
    int GetUnsavedErrorNumber() const { return m_store.GetLastSaveFailure().errorNumber; }

    const TMyAnsiString& GetEdition() const { return m_record.edition; }
    const TProgressRecord& GetRecord() const { return m_record; }
    const TProfileStore& GetStore() const { return m_store; }

    // The once-a-second play-time count.
    void OnSecondTick();

private:
    IProgressHost* m_host;
    TProfileStore m_store;
    TProgressRecord m_record;
    GFX::TMyTime m_lastTick;
    bool m_ticked = false;
    bool m_unsaved = false;
};

} // namespace NoNo
