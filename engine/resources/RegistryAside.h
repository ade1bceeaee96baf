#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ResourceTable.h"
#include "engine/resources/ScriptValues.h"

namespace GFX {

// The parts of the resource manager's registry that a scratch registry stands in for.
struct TRegistryParts
{
    TResourceTable& resources;
    TScriptValues& values;
    std::map<std::string, std::string>& aliases;
    // Resources unlinked while owned by the manager, kept alive for those that still hold them.
    std::vector<std::unique_ptr<TVisResource>>& removed;
};

// Sets the real registry aside while a scratch registry stands in its place (ScratchRegistry.h):
// from Begin to End, every resource, alias, string and integer goes into the scratch registry, which
// sees the real one's resources, except those of the script being built. End deletes what the
// scratch registry holds and brings the real one back unchanged. One at a time.
class TRegistryAside
{
public:
    // The live parts are the manager's; `destroying` is its flag that resources being deleted leave
    // it alone.
    TRegistryAside(TRegistryParts live, bool& destroying) : m_live(live), m_destroying(destroying) {}

    void Begin(const std::string& scriptName);
    void End();
    // Takes the real registry's resources of the script out of the scratch registry's view, so that
    // the script can be registered there at another scale.
    void HideScript(const std::string& scriptName);
    bool IsActive() const { return m_aside.has_value(); }

private:
    struct TRegistry
    {
        TResourceTable resources;
        TScriptValues values;
        std::map<std::string, std::string> aliases;
        std::vector<std::unique_ptr<TVisResource>> removed;
    };

    TRegistryParts m_live;
    bool& m_destroying;
    // The real registry, set aside while a scratch registry stands.
    std::optional<TRegistry> m_aside;
};

} // namespace GFX
