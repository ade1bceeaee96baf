/*
 * Gives the screens short functions over the progress, the game control and the host. Each call
 * looks its service up again instead of keeping a pointer, and falls back to null, an empty
 * string, scale 1.0 or no action when the service is absent. Callers therefore need no checks of
 * their own, except for the pointers they get back.
 */
#include "game/screens/ScreenServices.h"

#include <filesystem>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/Blitter.h"
#include "game/model/GameRun.h"
#include "game/model/ProgressHost.h"

namespace NoNo {

TGameProgress* GetProgress()
{
    return GameProgress();
}

TProfileState* GetCurrentProfileState()
{
    TGameProgress* progress = GetProgress();
    return progress != nullptr ? progress->GetCurrentProfile() : nullptr;
}

bool HasAnyProfile()
{
    TGameProgress* progress = GetProgress();
    return progress != nullptr && !progress->GetProfiles().empty();
}

std::string InsertPlayerName(const std::string& text, const std::string& name)
{
    static const std::string kPlaceholder = "<PLAYERNAME>";
    std::string result = text;
    // The search goes on behind the inserted name, so a name that itself contains the placeholder
    // cannot cause an endless loop. In "Hi <PLAYERNAME>!" with "Ann" the match is at 3 and the
    // search resumes at 6.
    for (std::size_t at = result.find(kPlaceholder); at != std::string::npos;
         at = result.find(kPlaceholder, at + name.size()))
        result.replace(at, kPlaceholder.size(), name);
    return result;
}

std::string ScreenText(const std::string& source)
{
    TGameProgress* progress = GetProgress();
    // Translation comes first, so the catalog is asked for the text with its placeholder and not
    // for one that differs per player. Without progress the placeholder becomes empty.
    return InsertPlayerName(GFX::TranslateText(source),
                            progress != nullptr ? progress->GetPlayerName() : std::string());
}

void RequestGameQuit()
{
    if (GFX::IGameControl* control = GFX::TService<GFX::IGameControl>::Get())
        control->RequestQuit();
}

void SetGameCursor(const std::string& name)
{
    if (GFX::IGameControl* control = GFX::TService<GFX::IGameControl>::Get())
        control->SetMouseCursorByName(name);
}

std::string GetGameCursor()
{
    const GFX::IGameControl* control = GFX::TService<GFX::IGameControl>::Get();
    return control != nullptr ? control->GetMouseCursorName() : std::string();
}

// The game control is also the progress's host; it keeps the player's log.
static IProgressHost* GetProgressHost()
{
    // The cast gives null both without a game control and for one that is no progress host; the
    // log functions then do nothing.
    return dynamic_cast<IProgressHost*>(GFX::TService<GFX::IGameControl>::Get());
}

void ReopenPlayerLog()
{
    if (IProgressHost* host = GetProgressHost())
        host->OpenPlayerLog();
}

void WritePlayerLog(const std::string& text)
{
    if (IProgressHost* host = GetProgressHost())
        host->WritePlayerLog(text);
}

GFX::TGameBase* GetScreenHost()
{
    return GFX::GetMenuHost();
}

float GetScreenScale()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr || host->GetSurfaceFactory() == nullptr)
        return 1.0f;
    return host->GetSurfaceFactory()->GetScaleFactor();
}

int Scaled(int designUnits)
{
    // Truncated toward zero, so 5 units at scale 0.5 give 2 pixels.
    return int(float(designUnits) * GetScreenScale());
}

void PlayScreenSample(const std::string& name)
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr || host->GetSoundPlayer() == nullptr)
        return;
    host->GetSoundPlayer()->ScheduleSample(name, GFX::TMyTime::Now(), 100, 100, false);
}

namespace {
// KeepLanguageElement removes only elements of the languages listed here, so a new language with
// its own elements must be added.
const char* const kLanguages[] = {"en", "de"};
}

std::string FindLanguageFile(const std::string& folder, const std::string& stem, const std::string& extension)
{
    for (const std::string& language : {GetLanguageCode(), std::string("en")}) {
        const std::string path = folder + stem + "-" + language + extension;
        std::error_code error;
        // The overload with an error code reports a file system error as "no such file" instead of
        // throwing, and the search goes on to English.
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return std::string();
}

GFX::TBlitter* KeepLanguageElement(GFX::TMenuStateBase& state, const std::string& stem)
{
    GFX::TBlitter* kept = state.GetBlitter(stem + "-" + GetLanguageCode(), false, true);
    if (kept == nullptr)
        kept = state.GetBlitter(stem + "-en", false, true);
    // This also runs when nothing was kept: with a language that has no element and no English
    // one, a German element is still removed and the result is null.
    for (const char* language : kLanguages) {
        GFX::TBlitter* element = state.GetBlitter(stem + "-" + language, false, true);
        if (element != nullptr && element != kept)
            element->MarkObsolete();
    }
    return kept;
}

} // namespace NoNo
