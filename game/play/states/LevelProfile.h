#pragma once

#include <memory>

namespace NoNo {

struct TProfileState;

// The profile a level is played on: the current player's, or during a play-test of the level editor a
// scratch copy of it, so that the test changes nothing of the player's.
class TLevelProfile
{
public:
    TLevelProfile();
    ~TLevelProfile();

    TProfileState* Get() const;
    // Whether the level is a play-test of the level editor, on the scratch copy.
    bool IsPlayTest() const { return m_testProfile != nullptr; }

private:
    std::unique_ptr<TProfileState> m_testProfile;
};

} // namespace NoNo
