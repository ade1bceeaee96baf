/*
 * Take empties the slot as it reads it, so one request does not wake the loop twice.
 */
#include "engine/host/FrameRequest.h"

#include <utility>

namespace GFX {

void TFrameRequest::RequestBy(const TMyTime& time)
{
    if (!m_requested || time < *m_requested)
        m_requested = time;
}

std::optional<TMyTime> TFrameRequest::Take()
{
    return std::exchange(m_requested, std::nullopt);
}

} // namespace GFX
