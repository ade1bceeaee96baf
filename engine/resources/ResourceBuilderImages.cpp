/*
 * Turns the picture, alpha, collection and font nodes of a script into registered resources. While
 * planning, the picture hooks only note what a build would read or cut, and the font hooks do
 * nothing. In build mode the picture cutter first stores the pixels in the current archive; build
 * and reuse mode then register the same resources on that archive. Collection items are cut from
 * the sheets set last, so the extraction sources have to be set before the items that use them.
 */
#include "engine/resources/ResourceBuilder.h"

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontBuilder.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

// The surface factory must exist before a hook registers a picture.
TAbstractBlitSurfaceFactory& Factory()
{
    return *TAbstractBlitSurfaceFactory::GetSingleton();
}

} // namespace

TColorDIBRes& TResourceBuilder::RegisterColorRes(const std::string& name, int32_t priority, TBlitMode blitMode,
                                                 const std::string& alphaName)
{
    std::unique_ptr<TColorDIBRes> resource = Factory().CreateColorRes(name, m_archive.get());
    // Taken before the pointer is moved away: the manager owns the image from then on, and the
    // caller still needs to reach it.
    TColorDIBRes& image = *resource;
    image.SetBlitMode(blitMode);
    image.SetPriority(priority);
    image.SetScriptName(GetScriptName());
    Manager().InsertResource(name, std::move(resource), false);
    if (!alphaName.empty())
        image.SetAlphaName(alphaName);
    return image;
}

void TResourceBuilder::ProcessJPGDIBResNode(const std::string& fileName, int16_t screenBitDepth,
                                            const std::string& alphaName, int32_t priority, TBlitMode blitMode,
                                            const std::string& resourceName)
{
    if (m_planning) {
        m_pictures.PlanColorPicture(fileName, screenBitDepth);
        if (!alphaName.empty())
            m_pictures.PlanAlphaPicture(alphaName);
        return;
    }
    if (m_buildMode)
        m_pictures.StoreColorPicture(fileName, screenBitDepth, resourceName, *m_archive);
    // Registered without an alpha at first; the name is set at the end, once a resource of that
    // name is there.
    TColorDIBRes& image = RegisterColorRes(resourceName, priority, blitMode, "");
    if (alphaName.empty())
        return;
    // Pictures may share an alpha: the first one stores and registers it, with its own priority,
    // and later ones find it by name. The empty resource name makes the hook register it under the
    // file name, which is the name looked up here.
    if (!Manager().HasResource(alphaName))
        ProcessJPGAlphaNode(alphaName, priority, "");
    image.SetAlphaName(alphaName);
}

void TResourceBuilder::ProcessJPGAlphaNode(const std::string& fileName, int32_t priority,
                                           const std::string& resourceName)
{
    if (m_planning) {
        m_pictures.PlanAlphaPicture(fileName);
        return;
    }
    // A single blank counts as no name, just like an empty one; the file name then serves as the
    // resource name.
    const std::string name = resourceName.empty() || resourceName == " " ? fileName : resourceName;
    if (m_buildMode)
        m_pictures.StoreAlphaPicture(fileName, name, *m_archive);
    Factory().CreateAlphaRes(name, priority, GetScriptName(), m_archive.get());
}

void TResourceBuilder::SetColorExtractionSource(const std::string& fileName, float factor)
{
    m_pictures.SetColorSheet(fileName, factor, m_buildMode || m_planning);
}

void TResourceBuilder::SetAlphaExtractionSource(const std::string& fileName, float factor)
{
    // The sheet is set in reuse mode too, where nothing is cut, because ProcessCollectionItem asks
    // HasAlphaSheet in both modes to decide whether an item gets an alpha.
    m_pictures.SetAlphaSheet(fileName, factor, m_buildMode || m_planning);
}

void TResourceBuilder::ProcessCollectionItem(const TScriptCoordinates& rect, const std::string& itemName,
                                             int32_t priority, TBlitMode blitMode, bool accurate, float scale)
{
    if (m_planning) {
        m_pictures.PlanCut(rect, accurate, scale);
        return;
    }
    // The item "button" gets the alpha "alphabutton". Build and reuse mode derive the name alike,
    // so a reused archive is asked for the name it was built with.
    const std::string alphaName = "alpha" + itemName;
    if (m_buildMode)
        m_pictures.CutCollectionItem(rect, itemName, alphaName, accurate, scale, *m_archive);
    // Stays empty without an alpha sheet, and RegisterColorRes then sets no alpha name.
    std::string registeredAlpha;
    if (m_pictures.HasAlphaSheet())
        registeredAlpha = Factory().CreateAlphaRes(alphaName, priority, GetScriptName(), m_archive.get()).GetName();
    RegisterColorRes(itemName, priority, blitMode, registeredAlpha);
}

// Made anew for each call, so it gets the archive current at that moment, and nothing kept in the
// builder itself carries over from a font to its characters or kerning pairs.
TFontBuilder TResourceBuilder::Fonts()
{
    return TFontBuilder(Manager(), GetScriptName(), m_archive.get());
}

void TResourceBuilder::ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing,
                                          float lineHeight, bool replaceSpecialCharacters)
{
    if (m_planning)
        return;
    Fonts().AddFont(fontName, lineSpacing, emptyLineSpacing, lineHeight, replaceSpecialCharacters);
}

void TResourceBuilder::ProcessFontCharacter(const TGlyphRecord& glyph)
{
    if (m_planning)
        return;
    // The cutter goes along only in a build; in reuse mode the glyph is added from its record and
    // the archive alone.
    Fonts().AddCharacter(glyph, m_buildMode ? &m_pictures : nullptr);
}

void TResourceBuilder::ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second,
                                      int32_t amount, float /*sizeFactor*/)
{
    if (m_planning)
        return;
    Fonts().AddKerning(fontName, strong, first, second, amount);
}

} // namespace GFX
