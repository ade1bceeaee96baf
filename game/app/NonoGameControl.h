#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/TrackableListener.h"
#include "game/app/CursorChoice.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/app/SaveNotices.h"
#include "game/model/ProgressHost.h"
#include "game/play/states/GameMusic.h"
#include "game/screens/LevelEditorFlag.h"

class TLogFile;

namespace GFX {
class TSDLGameBase;
class TStateFactory;
} // namespace GFX

namespace NoNo {

class TGameProgress;
class TRankIndex;
class TTempleIndex;

// The game's top object: owns the game host, the state factory, the temple, level and rank indexes,
// the players' progress and the current player's log; starts the first screen, leads the quit and
// chooses the mouse cursor. The profiles are saved when it goes.
class TNonoGameControl : public GFX::TTrackableListener,
                         public GFX::IGameControl,
                         public IProgressHost,
                         public ILevelEditorFlagHolder,
                         public IGameTuneTurns
{
public:
    // Takes the game host and the state factory; the host is destroyed with the game control. Reads
    // "levels.xml" and "raenge.xml" from the host's data folder (a missing required attribute raises
    // ParseException) and loads the profiles.
    TNonoGameControl(std::unique_ptr<GFX::TSDLGameBase> host, std::unique_ptr<GFX::TStateFactory> stateFactory);
    ~TNonoGameControl() override;

    void StartFirstScreens() override;
    // The screen after the loading screen, by the state factory's key; the main menu when empty.
    void SetStartScreen(std::string key) { m_startScreen = std::move(key); }
    void RequestQuit() override;
    void RequestTermination() override;
    void SetMouseCursorByName(const std::string& name) override;
    std::string GetMouseCursorName() const override { return CursorNameOf(m_cursor); }
    std::string GetPlayerName() const override;

    // Chooses the cursor of the type; see ChooseCursor for how it is shown.
    void SetMouseCursor(TCursorType type);
    TCursorType GetMouseCursor() const { return m_cursor; }
    const TCursorChoice& GetCursorChoice() const { return m_cursorChoice; }

    // The current player's log: save-data folder + the player's file-name stem + "levelslog.txt".
    void OpenPlayerLog() override;
    void WritePlayerLog(const std::string& text) override;
    bool HasPlayerLog() const { return m_playerLog != nullptr; }

    // Set by the level editor when it builds its screen, for the rest of the run.
    void SetEditorFlag() override { m_editorFlag = true; }
    bool IsEditorFlagSet() const override { return m_editorFlag; }
    // The game tunes take turns over the whole run.
    int32_t TakeGameTuneTurn() override { return ++m_gameTuneTurns; }

    GFX::TSDLGameBase* GetGameBase() const { return m_host.get(); }
    TGameProgress& GetProgress() const { return *m_progress; }
    TTempleIndex& GetTempleIndex() const { return *m_templeIndex; }
    TRankIndex& GetRankIndex() const { return *m_rankIndex; }

    // IProgressHost, over the game host.
    std::shared_ptr<GFX::TConnection> ConnectSecondListener(GFX::TTrackableListener* listener,
                                                            std::function<void()> handler) override;
    bool IsWindowActive() const override;
    GFX::TMyTime GetLastInputTime() const override;
    // Queued, and shown in the game's message box at the first frame a screen can show one.
    void TellProgressNotSaved(int errorNumber) override;
    void TellProfilesRestoredFromBackup(const std::string& damagedFileKeptAs) override;
    void TellProfilesUnreadable(const std::vector<std::string>& filesKeptAt) override;
    // The notices not shown yet, oldest first.
    const std::vector<TPlayerNotice>& GetPendingNotices() const { return m_notices; }

private:
    // A notice goes on top of a plain screen (menus, pages, temple selection), never over a level,
    // a box, or while a state switch is pending. A damaged level the launcher met and no screen told
    // becomes a notice too.
    void ShowNextNotice();
    // A settings store that cannot save is told once, at start.
    void CheckSettingsCanBeSaved();
    // Progress that still cannot be saved at quit: the player chooses between trying again and
    // quitting anyway.
    void AskBeforeQuittingUnsaved();
    // False while the loading screen still paints the pictures: a box or the farewell would have
    // nothing to be drawn with.
    bool CanShowScreens() const;
    // The farewell screen, which ends the game; once per run.
    void ProceedToQuit();
    void ShowCursor();
    // Once, at the first frame the game draws.
    void LoadWelcomeMusic();

    std::unique_ptr<TGameProgress> m_progress;
    std::unique_ptr<TTempleIndex> m_templeIndex;
    std::unique_ptr<TRankIndex> m_rankIndex;
    std::unique_ptr<GFX::TSDLGameBase> m_host;
    std::unique_ptr<GFX::TStateFactory> m_stateFactory;
    TProgramStateLauncher m_stateLauncher;
    TCursorType m_cursor = TCursorType::Hand;
    TCursorChoice m_cursorChoice;
    std::unique_ptr<TLogFile> m_playerLog;
    bool m_editorFlag = false;
    int32_t m_gameTuneTurns = 0;
    std::string m_startScreen;
    std::shared_ptr<GFX::TConnection> m_musicLoader;
    bool m_welcomeMusicLoaded = false;
    std::vector<TPlayerNotice> m_notices;
    std::shared_ptr<GFX::TConnection> m_noticeShower;
    // The quit question is to be shown at the next frame, or is shown; a quit request meanwhile quits.
    bool m_quitQuestionDue = false;
    bool m_quitQuestionShown = false;
    // Quit requests after the first do nothing: the farewell is on its way.
    bool m_quitRequested = false;
};

} // namespace NoNo
