#include "game/play/rules/SuspendedGame.h"

#include <filesystem>
#include <system_error>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/LevelLoadError.h"
#include "game/model/ProfileStore.h"

namespace NoNo {

namespace {

void LogLine(const std::string& text)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->Log(text);
}

// A folder where the suspended game belongs is nothing the game wrote, and no game can be written over
// it: it is kept under another name, so that the next suspension has its place and nothing in it is lost.
void MoveFolderAside(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        MoveFileAside(path);
}

} // namespace

TLoadedLevel LoadLevelForPlay(const std::string& levelFile, bool fileOnly, int32_t levelIndex, TGameProgress* progress,
                              bool tutorialRunning)
{
    TLoadedLevel loaded;
    TProfileState* profile = progress != nullptr ? progress->GetCurrentProfile() : nullptr;
    if (!fileOnly && !tutorialRunning && profile != nullptr && levelIndex >= 0 &&
        profile->suspendedLevel == levelIndex) {
        const std::string path = progress->GetSuspendedGamePath();
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            auto board = std::make_shared<TBoard>();
            try {
                board->LoadLevelText(path, true);
                // The file holds the marks, not the looks they left: a trap the player found shows as
                // one again.
                board->ForEachField([](const std::shared_ptr<TBoardField>& field) {
                    if (!field->IsGem() &&
                        (field->GetMark() == TFieldMark::Empty || field->GetMark() == TFieldMark::Gem))
                        field->SetTrapRevealed(true);
                });
                std::filesystem::remove(path, error);
                LogLine("Level started: " + levelFile + ", resumed from " + path);
                loaded.board = std::move(board);
                loaded.resumed = true;
                return loaded;
            } catch (const TGeneralException& unreadable) {
                // Whatever is wrong with the file, the level itself still starts.
                LogLine("Suspended game not resumed: " + path + " could not be read: " + unreadable.GetMessage());
                MoveFolderAside(path);
                loaded.suspensionUnreadable = true;
            } catch (...) {
                LogLine("Suspended game not resumed: " + path + " could not be read");
                loaded.suspensionUnreadable = true;
            }
        }
    }
    if (profile != nullptr)
        profile->suspendedLevel = -1;
    loaded.board = std::make_shared<TBoard>();
    loaded.board->LoadLevelText(levelFile, false);
    LogLine("Level started: " + levelFile);
    return loaded;
}

bool StoreSuspendedGame(TGameProgress& progress, const TLevelPlay& play, int32_t levelIndex)
{
    if (levelIndex < 0 || !play.HasGameToSuspend() || progress.GetCurrentProfile() == nullptr)
        return false;
    MoveFolderAside(progress.GetSuspendedGamePath());
    if (!play.GetSharedBoard()->SaveLevelText(progress.GetSuspendedGamePath(), true, platform::FileReaders::Owner))
        return false;
    if (!progress.StoreSuspendedLevel(levelIndex, play.GetProgress()))
        return false;
    CurrentGameRun().puzzlesPutAside.insert(progress.GetPlayerName());
    return true;
}

} // namespace NoNo
