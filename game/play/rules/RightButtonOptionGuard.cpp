/*
 * Holds the option at 0 and writes the saved value back at most once, with m_armed telling whether
 * that is still due.
 */
#include "game/play/rules/RightButtonOptionGuard.h"

#include "game/model/ProfileState.h"

namespace NoNo {

TRightButtonOptionGuard::TRightButtonOptionGuard(TProfileLookup lookup, std::optional<uint8_t> takenOver)
    : m_lookup(std::move(lookup))
{
    TProfileState* profile = m_lookup ? m_lookup() : nullptr;
    // The value taken over must win: the earlier guard left the profile's option cleared, so
    // reading it would save 0.
    if (takenOver)
        m_saved = *takenOver;
    else if (profile)
        m_saved = profile->rightMouseButtonOption;
    if (profile)
        profile->rightMouseButtonOption = 0;
}

TRightButtonOptionGuard::~TRightButtonOptionGuard()
{
    Restore();
}

void TRightButtonOptionGuard::Restore()
{
    if (!m_armed)
        return;
    m_armed = false;
    if (TProfileState* profile = m_lookup ? m_lookup() : nullptr)
        profile->rightMouseButtonOption = m_saved;
}

uint8_t TRightButtonOptionGuard::HandOver()
{
    m_armed = false;
    return m_saved;
}

} // namespace NoNo
