#pragma once

namespace GFX {

// Refuses a second entry into a piece of work while the first still runs: the first guard marks the
// owner's flag busy, a guard made meanwhile finds it busy and did not enter. The flag is cleared by
// the guard that set it when it goes, however the scope is left (an exception included).
//
//     const TReentryGuard guard(m_advancing);
//     if (!guard.Entered())
//         return;
class TReentryGuard
{
public:
    explicit TReentryGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~TReentryGuard()
    {
        if (m_entered)
            m_busy = false;
    }
    TReentryGuard(const TReentryGuard&) = delete;
    TReentryGuard& operator=(const TReentryGuard&) = delete;

    bool Entered() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};

} // namespace GFX
