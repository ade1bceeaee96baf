/*
 * Keeps texts and integers in two separate maps, so one name can hold both. Setting a name again
 * replaces its value.
 */
#include "engine/resources/ScriptValues.h"

#include "engine/foundation/Exceptions.h"

namespace GFX {

void TScriptValues::SetString(const std::string& name, const std::string& text)
{
    m_strings[name] = text;
}

std::string TScriptValues::GetString(const std::string& name) const
{
    // Uses find because operator[] would add an entry for a missing name, which a const method
    // cannot do.
    const auto found = m_strings.find(name);
    return found != m_strings.end() ? found->second : std::string();
}

void TScriptValues::SetInt(const std::string& name, int32_t value)
{
    m_integers[name] = value;
}

int32_t TScriptValues::GetInt(const std::string& name) const
{
    const auto found = m_integers.find(name);
    if (found == m_integers.end())
        throw ParseException("Integer resource " + name + " does not exist");
    return found->second;
}

void TScriptValues::Clear()
{
    m_strings.clear();
    m_integers.clear();
}

} // namespace GFX
