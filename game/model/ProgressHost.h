#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"

namespace GFX {
class TConnection;
class TTrackableListener;
} // namespace GFX

namespace NoNo {

// What the player progress needs of the running game: the once-a-second signal, whether the
// player is there (window active, time of the last input), and the current player's log. The game
// control implements it over the game host; tests use a fake.
class IProgressHost
{
public:
    virtual ~IProgressHost() = default;

    virtual std::shared_ptr<GFX::TConnection> ConnectSecondListener(GFX::TTrackableListener* listener,
                                                                    std::function<void()> handler) = 0;
    virtual bool IsWindowActive() const = 0;
    virtual GFX::TMyTime GetLastInputTime() const = 0;
    // Reopens the player's log for the current player.
    virtual void OpenPlayerLog() = 0;
    virtual void WritePlayerLog(const std::string& text) = 0;
    // The player is to be told (once, when a run of failed saves begins) that the progress could not
    // be saved: errorNumber is the system's reason, 0 when none is known. The progress stays in memory.
    virtual void TellProgressNotSaved(int /*errorNumber*/) {}
    // The player is to be told that the damaged profile file was kept under that name (its own name
    // when it could not be moved) and its backup loaded instead.
    virtual void TellProfilesRestoredFromBackup(const std::string& /*damagedFileKeptAs*/) {}
    // The player is to be told that no saved player could be read, neither from the working file nor
    // from its backup: each path is where one of the unreadable files lies now.
    virtual void TellProfilesUnreadable(const std::vector<std::string>& /*filesKeptAt*/) {}
};

} // namespace NoNo
