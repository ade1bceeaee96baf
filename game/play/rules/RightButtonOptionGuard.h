#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace NoNo {

struct TProfileState;

// A tutorial switches the player's right-button option off while it runs. The guard gives it back on
// every way out (finished, aborted, restarted, quit, destroyed). A restarted tutorial takes over the
// saved value, so the option it gives back at the end is still the player's own.
class TRightButtonOptionGuard
{
public:
    // The current profile, or null when there is none (looked up anew, the profile map may change).
    using TProfileLookup = std::function<TProfileState*()>;

    // Saves the option (or takes over the saved value of the tutorial it restarts) and clears it.
    explicit TRightButtonOptionGuard(TProfileLookup lookup, std::optional<uint8_t> takenOver = std::nullopt);
    ~TRightButtonOptionGuard();
    TRightButtonOptionGuard(const TRightButtonOptionGuard&) = delete;
    TRightButtonOptionGuard& operator=(const TRightButtonOptionGuard&) = delete;

    uint8_t GetSavedValue() const { return m_saved; }
    // Gives the option back now; later calls and the destructor do nothing.
    void Restore();
    // For a restart: this guard restores nothing, the new tutorial's guard takes the value.
    uint8_t HandOver();

private:
    TProfileLookup m_lookup;
    uint8_t m_saved = 0;
    bool m_armed = true;
};

} // namespace NoNo
