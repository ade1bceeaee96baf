#pragma once

#include <string>

#include "engine/foundation/Exceptions.h"

namespace NoNo {

// A level file or level text that cannot be read: missing, unreadable, damaged, or holding values
// no level may have. Recoverable: the board keeps what it had, and the caller tells the player or
// the developer. Constructing one writes the reason to the main log (when there is one).
class TLevelLoadError : public TGeneralException
{
public:
    explicit TLevelLoadError(const std::string& message);
};

} // namespace NoNo
