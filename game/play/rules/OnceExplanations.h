#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

class TBoardField;
struct TLevelState;

// The professor's explanations a player sees once per profile and once per level; while one is up
// the board takes no input.
class TOnceExplanations
{
public:
    explicit TOnceExplanations(TLevelState& state) : m_state(state) {}

    // True when shown.
    bool Show(int32_t kind, const std::string& text, TBoardField* field);

private:
    TLevelState& m_state;
};

} // namespace NoNo
