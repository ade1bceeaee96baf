#pragma once

#include <string>

namespace GFX {

// Scripts whose resources at the scale in use are still to come: their building was left for later
// (a board's pictures that its first frames do not show) and goes on in the background. The resource
// manager asks before it answers a look-up, so that whoever looks a picture up never meets it missing
// or still at the scale before: a resource of a late script, or a name no resource has yet, brings the
// late scripts it may belong to at once.
class ILateScripts
{
public:
    virtual ~ILateScripts() = default;

    // Whether the script's resources at the scale in use are still to come.
    virtual bool IsLate(const std::string& scriptName) const = 0;
    // The late script built and loaded now.
    virtual void Bring(const std::string& scriptName) = 0;
    // The first late script built and loaded now; false when none was left.
    virtual bool BringNext() = 0;
};

} // namespace GFX
