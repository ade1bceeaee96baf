#pragma once

#include <cstdint>

namespace NoNo {

class TGuidedLine;
struct TLevelState;

// When the professor speaks up on his own in a running level: he offers help once the player has
// been idle for his patience, and a message he gave for a while leaves when its countdown runs out.
class TProfessorPatience
{
public:
    TProfessorPatience(TLevelState& state, const TGuidedLine& guidedLine);

    // The once-a-second work: the idle help offers and the countdown of his message.
    void OnSecond();

    int32_t GetPatience() const { return m_patience; }
    int32_t GetRefill() const { return m_refill; }
    // He waits his full patience again before he offers help.
    void Refill() { m_patience = m_refill; }
    // The seconds his message stays up; -1 while none counts down.
    int32_t GetCountdown() const { return m_countdown; }
    void SetCountdown(int32_t seconds) { m_countdown = seconds; }
    // A move on the board lets a counting message go at the next second.
    void HurryCountdown()
    {
        if (m_countdown > 0)
            m_countdown = 1;
    }

private:
    void OfferIdleHelp();

    TLevelState& m_state;
    const TGuidedLine& m_guidedLine;
    int32_t m_patience = 0;
    int32_t m_refill = 0;
    int32_t m_countdown = -1;
};

} // namespace NoNo
