#include "engine/resources/ResourceBuilder.h"

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/MyFIPImage.h"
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

int16_t TResourceBuilder::ScreenBitDepth() const
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    if (factory == nullptr)
        throw TGeneralException("The resource builder needs the surface factory");
    return factory->GetSurfaceDepth();
}

std::string TResourceBuilder::ImagePath(const std::string& fileName) const
{
    return GetResourceFolder() + GetImagesSubFolder() + fileName;
}

bool TResourceBuilder::RescaleBy(TMyFIPImage& image, float factor) const
{
    const auto width = static_cast<int>(static_cast<float>(image.GetWidth()) * factor);
    const auto height = static_cast<int>(static_cast<float>(image.GetHeight()) * factor);
    return image.Rescale(width, height, static_cast<FREE_IMAGE_FILTER>(GetResizeFilter()));
}

void TResourceBuilder::ProcessStringMapEntry(const std::string& key, const std::string& value)
{
    Manager().SetString(key, value);
}

void TResourceBuilder::ProcessIntMapEntry(const std::string& key, const std::string& valueText)
{
    // As atoi reads it: the leading integer, 0 when there is none (or it does not fit).
    Manager().SetInt(key, ParseScriptInteger(valueText).value_or(0));
}

void TResourceBuilder::ProcessAlias(const std::string& resourceName, const std::string& alternativeName)
{
    Manager().SetAlias(alternativeName, resourceName);
}

void TResourceBuilder::RenameResource(const std::string& oldName, const std::string& newName)
{
    // A reused archive was renamed when it was built; its index already holds the new name.
    if (!m_buildMode && !m_archive->HasImage(oldName) && m_archive->HasImage(newName))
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
