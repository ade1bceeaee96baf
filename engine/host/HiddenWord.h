#pragma once

#include <string>

#include "engine/foundation/InputEvents.h"

class TSoundPlayer;

namespace GFX {

// Lower-case letters that, typed anywhere, play the sound and mark the word found (the game's screens
// decide what that unlocks). Empty: no word. The letters typed last are compared, so a slip only
// starts the word afresh.
class THiddenWord
{
public:
    void Set(std::string word, std::string sound);
    // True when the key press completed the word; the sound plays on the player when there is one.
    bool NoticeKey(const TKeyEvent& event, TSoundPlayer* soundPlayer);
    bool WasFound() const { return m_found; }

private:
    std::string m_typedLetters;
    std::string m_word;
    std::string m_sound;
    bool m_found = false;
};

} // namespace GFX
