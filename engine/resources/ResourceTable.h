#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/VisResource.h"

namespace GFX {

// The registered resources by name, with the names each script registered, so that a script's
// resources are found without walking everyone's. A resource's script is the one it had when it was
// put in (the builders name it before that) and stays its key until it is taken out.
class TResourceTable
{
public:
    // The table owns the resource, or (a drawable surface's image) only lists it.
    struct TEntry
    {
        TVisResource* resource = nullptr;
        std::unique_ptr<TVisResource> owned;
        // The resource's script when it was put in: the key it is indexed under (the table sets it).
        std::string script;
    };

    using TMap = std::map<std::string, TEntry>;
    using iterator = TMap::iterator;
    using const_iterator = TMap::const_iterator;

    TResourceTable() = default;
    TResourceTable(TResourceTable&&) noexcept = default;
    TResourceTable& operator=(TResourceTable&&) noexcept = default;

    iterator begin() { return m_slots.begin(); }
    iterator end() { return m_slots.end(); }
    const_iterator begin() const { return m_slots.begin(); }
    const_iterator end() const { return m_slots.end(); }
    iterator find(const std::string& name) { return m_slots.find(name); }
    const_iterator find(const std::string& name) const { return m_slots.find(name); }
    std::size_t count(const std::string& name) const { return m_slots.count(name); }
    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }

    // Puts the resource under the name, owned when `owned` holds it, replacing whatever was there
    // (the caller has dealt with that).
    void Put(const std::string& name, TVisResource& resource, std::unique_ptr<TVisResource> owned);
    // Takes the entry out of the table.
    TEntry Take(iterator at);
    void Clear();
    // The names the script's resources are registered under, in name order.
    std::vector<std::string> NamesOf(const std::string& script) const;

private:
    void Unindex(const std::string& name, const std::string& script);

    TMap m_slots;
    std::map<std::string, std::set<std::string>> m_namesByScript;
};

} // namespace GFX
