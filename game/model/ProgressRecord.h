#pragma once

#include <map>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "game/model/HighScore.h"
#include "game/model/ProfileState.h"

namespace NoNo {

// Everything the profile file holds, as plain data: no singleton, no signal. The live
// TGameProgress keeps one of these; loads and the save's test load read into fresh ones.
struct TProgressRecord
{
    // Best first.
    std::vector<THighScore> highScores;
    // Ordered by byte-wise comparison of the names.
    std::map<TMyAnsiString, TProfileState> profiles;
    TMyAnsiString currentProfileName;
    // Carried through the file unchanged.
    TMyAnsiString edition;

    friend bool operator==(const TProgressRecord&, const TProgressRecord&) = default;
};

} // namespace NoNo
