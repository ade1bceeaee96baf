#pragma once

// What the game's screens share: the players' progress, the game control's few services the
// screens may call (through the engine's interface, since the screens sit below the game control),
// and the screen texts.

#include <string>

#include "game/model/GameProgress.h"

namespace GFX {
class TBlitter;
class TGameBase;
class TMenuStateBase;
} // namespace GFX

namespace NoNo {

// The players' progress; null when no game control made it (tests of a single screen).
TGameProgress* GetProgress();
// The current profile, or null when there is none.
TProfileState* GetCurrentProfileState();
bool HasAnyProfile();

// The text through the language's catalog, with "<PLAYERNAME>" replaced by the current player's
// name.
std::string ScreenText(const std::string& source);
// Replaces every "<PLAYERNAME>" in an already translated text.
std::string InsertPlayerName(const std::string& text, const std::string& name);

// The game control's services; each does nothing when no game control runs.
void RequestGameQuit();
void SetGameCursor(const std::string& name);
// The game control's current cursor; empty without one.
std::string GetGameCursor();
void ReopenPlayerLog();
void WritePlayerLog(const std::string& text);

// The running game host, or null.
GFX::TGameBase* GetScreenHost();
// The surface factory's scale factor (1.0 without a host).
float GetScreenScale();
// A design unit of the 1024 x 768 screen in pixels, truncated.
int Scaled(int designUnits);

// Per-language content falls back to English, then to nothing: a language without its own never ends
// the game.
// The file "<folder><stem>-<language><extension>", else the English one; empty when neither exists.
std::string FindLanguageFile(const std::string& folder, const std::string& stem, const std::string& extension);
// Keeps the screen's element "<stem>-<language>" (else "<stem>-en") and removes those of the other
// languages; null when the screen has neither.
GFX::TBlitter* KeepLanguageElement(GFX::TMenuStateBase& state, const std::string& stem);

// Queues a sound effect now at normal rate and full volume, without looping.
void PlayScreenSample(const std::string& name);

} // namespace NoNo
