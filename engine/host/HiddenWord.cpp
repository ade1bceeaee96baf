/*
 * Matches the latest typed letters against a secret word, keeping no more of them than the word is
 * long.
 */
#include "engine/host/HiddenWord.h"

#include <utility>

#include "engine/audio/SoundPlayer.h"

namespace GFX {

void THiddenWord::Set(std::string word, std::string sound)
{
    m_word = std::move(word);
    m_sound = std::move(sound);
    m_typedLetters.clear();
}

bool THiddenWord::NoticeKey(const TKeyEvent& event, TSoundPlayer* soundPlayer)
{
    if (m_word.empty() || event.keyKind != KeyPressed || event.keyCode < 'a' || event.keyCode > 'z')
        return false;
    m_typedLetters += static_cast<char>(event.keyCode);
    // With the word "abc", typing "xabc" gives four letters; the oldest is dropped and "abc"
    // matches.
    if (m_typedLetters.size() > m_word.size())
        m_typedLetters.erase(0, m_typedLetters.size() - m_word.size());
    if (m_typedLetters != m_word)
        return false;
    if (soundPlayer && !m_sound.empty())
        soundPlayer->PlaySample(m_sound, 100, 100, false);
    m_found = true;
    // Starting empty, the next match needs the whole word typed again.
    m_typedLetters.clear();
    return true;
}

} // namespace GFX
