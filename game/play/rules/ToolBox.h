#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

class TProfessorPatience;
struct TLevelState;

// The tools of play, as the board keeps them.
constexpr int32_t kToolHammer = 0;
constexpr int32_t kToolHand = 1;
constexpr int32_t kToolOwl = 2;

// The choice of tool: the board holds the current one, the view shows it, and taking the owl has the
// professor say how many owls are left (or that none is).
class TToolBox
{
public:
    TToolBox(TLevelState& state, TProfessorPatience& professor) : m_state(state), m_professor(professor) {}

    void SelectTool(int32_t tool, bool quiet);
    // The command buttons of the tools ("hintbutton" only while owls are left).
    void OnToolCommand(const std::string& command);
    // The hand and the hammer trade places.
    void SwapHandAndHammer();
    // The developers' switch: the tool that fits the field is taken before every click.
    bool GetDeveloperAutoTool() const { return m_developerAutoTool; }
    void SetDeveloperAutoTool(bool on) { m_developerAutoTool = on; }

private:
    // True when the owl was chosen; false when the previous tool stays.
    bool TakeOwl();

    TLevelState& m_state;
    TProfessorPatience& m_professor;
    bool m_developerAutoTool = false;
};

} // namespace NoNo
