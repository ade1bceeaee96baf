#pragma once

// A settings store kept in a map that outlives the store, as the settings file outlives one start.

#include <map>
#include <string>

#include "engine/foundation/Settings.h"

namespace testsupport {

class MemorySettings : public TMyAbstractSettings
{
public:
    explicit MemorySettings(std::map<std::string, std::string>& stored) : m_stored(stored) {}

protected:
    bool WriteValues(const std::map<std::string, std::string>& values) override
    {
        for (const auto& [name, value] : values)
            m_stored[name] = value;
        return true;
    }
    bool ReadValue(std::map<std::string, std::string>& values, const std::string& name) override
    {
        const auto found = m_stored.find(name);
        if (found == m_stored.end())
            return false;
        values.emplace(name, found->second);
        return true;
    }

private:
    std::map<std::string, std::string>& m_stored;
};

} // namespace testsupport
