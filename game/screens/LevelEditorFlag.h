#pragma once

namespace NoNo {

// The game control's editor flag: once the level editor has built its screen, a finished level
// goes back to the state before it (the editor) instead of on through the quest. The game control
// implements the holder; the editor sets the flag and level play reads it through these helpers,
// which do nothing (or answer false) while no game control runs.
class ILevelEditorFlagHolder
{
public:
    virtual ~ILevelEditorFlagHolder() = default;

    virtual void SetEditorFlag() = 0;
    virtual bool IsEditorFlagSet() const = 0;
};

void SetLevelEditorFlag();
bool IsLevelEditorFlagSet();

} // namespace NoNo
