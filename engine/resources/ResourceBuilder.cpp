#include "engine/resources/ResourceBuilder.h"

#include "engine/foundation/Exceptions.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"

namespace GFX {

TResourceBuilder::TResourceBuilder(std::string resourceFolder) : TScriptParser(std::move(resourceFolder)) {}

TResourceBuilder::~TResourceBuilder()
{
    SetColorExtractionSource("", 1.0f);
    SetAlphaExtractionSource("", 1.0f);
}

TResManager& TResourceBuilder::Manager() const
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("The resource builder needs the resource manager");
    return *manager;
}

void TResourceBuilder::ProcessStringMapEntry(const std::string& key, const std::string& value)
{
    if (m_planning)
        return;
    Manager().SetString(key, value);
}

void TResourceBuilder::ProcessIntMapEntry(const std::string& key, const std::string& valueText)
{
    if (m_planning)
        return;
    // As atoi reads it: the leading integer, 0 when there is none (or it does not fit).
    Manager().SetInt(key, ParseScriptInteger(valueText).value_or(0));
}

void TResourceBuilder::ProcessAlias(const std::string& resourceName, const std::string& alternativeName)
{
    if (m_planning)
        return;
    Manager().SetAlias(alternativeName, resourceName);
}

void TResourceBuilder::RenameResource(const std::string& oldName, const std::string& newName)
{
    if (m_planning)
        return;
    // A reused archive was renamed when it was built; its index already holds the new name.
    if (!m_buildMode && !m_archive->HasImage(oldName) && m_archive->HasImage(newName))
        return;
    // A build whose stores are put off renames after them.
    if (m_pictures.Defer([oldName, newName](TResArchiver& archive) { archive.RenameEntry(oldName, newName); }, 0))
        return;
    m_archive->RenameEntry(oldName, newName);
}

bool TResourceBuilder::RebuildScript()
{
    if (m_buildingAhead)
        return false;
    const std::string scriptName = GetScriptName();
    DiscardScriptCache(scriptName);
    return ParseScript(scriptName, false, true);
}

} // namespace GFX
