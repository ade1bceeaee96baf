#include "engine/resources/ResourceBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

TAbstractBlitSurfaceFactory& Factory()
{
    return *TAbstractBlitSurfaceFactory::GetSingleton();
}

} // namespace

void TResourceBuilder::StoreColorImage(TMyFIPImage& image, const std::string& name)
{
    if (!m_archive->AddImage(name, image))
        throw TOutOfDiskSpaceException();
}

void TResourceBuilder::StoreAlphaImage(const TMyFIPImage& image, const std::string& name)
{
    const TMyFIPImage* source = &image;
    TMyFIPImage converted;
    if (image.GetBitsPerPixel() != 8) {
        converted = image;
        if (!converted.ConvertTo8Bits() || converted.GetBitsPerPixel() != 8)
            throw ParseException("could not convert alpha channel " + name + " to 8 bits");
        source = &converted;
    }
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    TMyFIPImage alpha;
    alpha.SetSize(width, height, 8);
    // Rows of the two images need not have the same padding.
    const auto rowBytes = static_cast<std::size_t>(std::min(source->GetPitch(), alpha.GetPitch()));
    for (int row = 0; row < height; ++row) {
        const int from = m_flipVertically ? height - 1 - row : row;
        std::memcpy(alpha.GetBits() + std::ptrdiff_t(row) * alpha.GetPitch(),
                    source->GetBits() + std::ptrdiff_t(from) * source->GetPitch(), rowBytes);
    }
    if (!m_archive->AddImage(name, alpha))
        throw TOutOfDiskSpaceException();
}

TColorDIBRes& TResourceBuilder::RegisterColorRes(const std::string& name, int32_t priority, TBlitMode blitMode,
                                                 const std::string& alphaName)
{
    std::unique_ptr<TColorDIBRes> resource = Factory().CreateColorRes(name, m_archive.get());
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
    if (m_buildMode) {
        TMyFIPImage image;
        if (!m_sources.Load(ImagePath(fileName), image) || !image.ConvertToColorDepth(screenBitDepth))
            throw ParseException("could not load color resource " + GetImagesSubFolder() + fileName);
        if (m_flipVertically)
            image.FlipVertical();
        if (GetScale() != 1.0f && !RescaleBy(image, GetScale()))
            throw ParseException("could not rescale resource in  TResourceBuilder::ProcessJPGDIBResNode");
        StoreColorImage(image, resourceName);
    }
    TColorDIBRes& image = RegisterColorRes(resourceName, priority, blitMode, "");
    if (alphaName.empty())
        return;
    if (!Manager().HasResource(alphaName))
        ProcessJPGAlphaNode(alphaName, priority, "");
    image.SetAlphaName(alphaName);
}

void TResourceBuilder::ProcessJPGAlphaNode(const std::string& fileName, int32_t priority,
                                           const std::string& resourceName)
{
    const std::string name = resourceName.empty() || resourceName == " " ? fileName : resourceName;
    if (m_buildMode) {
        TMyFIPImage image;
        if (!m_sources.Load(ImagePath(fileName), image))
            throw ParseException("could not load alpha channel " + GetImagesSubFolder() + fileName);
        if (image.GetBitsPerPixel() != 8) {
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine("Warning: alpha channel " + fileName + " has color resolution of " +
                               std::to_string(image.GetBitsPerPixel()));
            if (!image.ConvertTo8Bits())
                throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
        }
        RescaleBy(image, GetScale());
        StoreAlphaImage(image, name);
    }
    Factory().CreateAlphaRes(name, priority, GetScriptName(), m_archive.get());
}

void TResourceBuilder::SetColorExtractionSource(const std::string& fileName, float factor)
{
    if (fileName.empty()) {
        m_colorSheet.reset();
        return;
    }
    if (!m_buildMode)
        return;
    m_colorSheet.reset();
    auto sheet = std::make_unique<TMyFIPImage>();
    if (!m_sources.Load(ImagePath(fileName), *sheet))
        throw ParseException("Could not find resource " + GetImagesSubFolder() + fileName);
    if (factor != 1.0f && !RescaleBy(*sheet, factor))
        throw ParseException("could not rescale resource in  TResourceBuilder::SetColorExtractionSource");
    if (!sheet->ConvertToColorDepth(ScreenBitDepth()))
        throw ParseException("Could not find resource " + GetImagesSubFolder() + fileName);
    m_colorSheet = std::move(sheet);
}

void TResourceBuilder::SetAlphaExtractionSource(const std::string& fileName, float factor)
{
    if (fileName.empty()) {
        m_alphaSheet.reset();
        m_hasAlphaSheet = false;
        return;
    }
    m_hasAlphaSheet = true;
    if (!m_buildMode)
        return;
    m_alphaSheet.reset();
    auto sheet = std::make_unique<TMyFIPImage>();
    if (!m_sources.Load(ImagePath(fileName), *sheet))
        throw ParseException("Could not find resource " + GetImagesSubFolder() + fileName);
    if (factor != 1.0f && !RescaleBy(*sheet, factor))
        throw ParseException("could not rescale resource in  TResourceBuilder::SetAlphaExtractionSource");
    if (sheet->GetBitsPerPixel() != 8 && !sheet->ConvertTo8Bits())
        throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
    m_alphaSheet = std::move(sheet);
}

void TResourceBuilder::ProcessCollectionItem(const TScriptCoordinates& rect, const std::string& itemName,
                                             int32_t priority, TBlitMode blitMode, bool accurate, float scale)
{
    const std::string alphaName = "alpha" + itemName;
    if (m_buildMode) {
        const std::string coordinates = std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," +
                                        std::to_string(rect[2]) + "," + std::to_string(rect[3]);
        TMyFIPImage piece;
        if (!m_colorSheet || !m_colorSheet->CopySubImage(piece, rect[0], rect[1], rect[2], rect[3]))
            throw ParseException(
                "Subimage Extraction of COLOR channel failed in "
                "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute coordinates): " +
                coordinates);
        if (m_flipVertically)
            piece.FlipVertical();
        if (accurate && scale != 1.0f)
            RescaleBy(piece, scale);
        StoreColorImage(piece, itemName);
        if (m_hasAlphaSheet) {
            TMyFIPImage alphaPiece;
            if (!m_alphaSheet || !m_alphaSheet->CopySubImage(alphaPiece, rect[0], rect[1], rect[2], rect[3]))
                throw ParseException("Subimage Extraction of ALPHA channel failed in "
                                     "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute "
                                     "coordinates): " +
                                     coordinates);
            if (accurate && scale != 1.0f)
                RescaleBy(alphaPiece, scale);
            StoreAlphaImage(alphaPiece, alphaName);
        }
    }
    std::string registeredAlpha;
    if (m_hasAlphaSheet)
        registeredAlpha = Factory().CreateAlphaRes(alphaName, priority, GetScriptName(), m_archive.get()).GetName();
    RegisterColorRes(itemName, priority, blitMode, registeredAlpha);
}

void TResourceBuilder::ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing,
                                          float lineHeight, bool replaceSpecialCharacters)
{
    if (Manager().HasResource(fontName))
        return;
    // The values come multiplied by the font's size factor already.
    auto font = std::make_unique<TFontResource>(RoundToInt(emptyLineSpacing), RoundToInt(lineHeight),
                                                RoundToInt(lineSpacing), replaceSpecialCharacters);
    font->SetScriptName(GetScriptName());
    Manager().InsertResource(fontName, std::move(font), true);
}

namespace {

TFontResource& FindFont(TResManager& manager, const std::string& fontName)
{
    TFontResource* font =
        manager.HasResource(fontName) ? dynamic_cast<TFontResource*>(&manager.GetResource(fontName, false)) : nullptr;
    if (font == nullptr)
        throw ParseException("Resource " + fontName + " is no font");
    return *font;
}

} // namespace

void TResourceBuilder::CutFontCharacter(const TGlyphRecord& glyph, const std::string& archiveName,
                                        const std::string& alphaName)
{
    const int left = glyph.rect[0];
    const int top = glyph.rect[1];
    int right = std::max(glyph.rect[2], left + 1);
    int bottom = std::max(glyph.rect[3], top + 1);
    // A resized sheet is cut down to whole pixels while the glyph's edges are rounded: a glyph
    // at the sheet's edge may reach one pixel past it, which is the same edge.
    if (m_colorSheet && !glyph.accurate && glyph.sizeFactor != 1.0f) {
        const int width = static_cast<int>(m_colorSheet->GetWidth());
        const int height = static_cast<int>(m_colorSheet->GetHeight());
        if (right == width + 1 && left < width)
            right = width;
        if (bottom == height + 1 && top < height)
            bottom = height;
    }
    if (!m_colorSheet || m_colorSheet->GetWidth() < right)
        throw ParseException("Resource for font " + glyph.fontName + " is not wide enough for the coordinates used");
    if (m_colorSheet->GetHeight() < bottom)
        throw ParseException("Resource for font " + glyph.fontName + " is not tall enough for the coordinates used");
    TMyFIPImage piece;
    if (!m_colorSheet->CopySubImage(piece, left, top, right, bottom))
        throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter.");
    if (glyph.accurate)
        RescaleBy(piece, glyph.sizeFactor);
    if (m_flipVertically)
        piece.FlipVertical();
    StoreColorImage(piece, archiveName);
    if (!glyph.alphaSheet.empty()) {
        TMyFIPImage alphaPiece;
        if (!m_alphaSheet || !m_alphaSheet->CopySubImage(alphaPiece, left, top, right, bottom))
            throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter");
        if (glyph.accurate)
            RescaleBy(alphaPiece, glyph.sizeFactor);
        StoreAlphaImage(alphaPiece, alphaName);
    }
}

void TResourceBuilder::ProcessFontCharacter(const TGlyphRecord& glyph)
{
    const int32_t glyphNumber = (glyph.character + 128) % 256 + (glyph.strong ? TFontResource::kStrongOffset : 0);
    const std::string archiveName = glyph.fontName + "-" + std::to_string(glyphNumber);
    const std::string resourceName = std::to_string(glyphNumber) + glyph.fontName;
    const std::string alphaName = "alpha" + archiveName;

    TFontResource& font = FindFont(Manager(), glyph.fontName);
    for (const std::string& sheet : {glyph.colorSheet, glyph.alphaSheet}) {
        if (!sheet.empty() && Manager().HasResource(sheet))
            throw ParseException("Resource " + sheet +
                                 " already exists in ResManager- are you sure it's not just an image for extracting "
                                 "font characters?");
    }

    if (m_buildMode)
        CutFontCharacter(glyph, archiveName, alphaName);

    const float f = glyph.sizeFactor;
    int32_t xAdvance = RoundToInt(static_cast<float>(glyph.xAdvance) * f);
    if (xAdvance == 0) {
        const std::optional<TArchivedImageInfo> info = m_archive->FindImageInfo(archiveName);
        xAdvance = info ? info->width : 0;
    }
    auto character = std::make_unique<TFontCharRes>(archiveName, m_archive.get(), xAdvance,
                                                    RoundToInt(static_cast<float>(glyph.xOffset) * f),
                                                    RoundToInt(static_cast<float>(glyph.yOffset) * f));
    // The exact scaled metrics: the pen moves by the unrounded advance, and the offsets make up for
    // the rounding of the glyph's box in a sheet scaled as a whole, so every glyph of a line keeps the
    // baseline and spacing it has at full size.
    const auto subpixels = [](float pixels) {
        return static_cast<int32_t>(std::lround(pixels * static_cast<float>(TFontCharRes::kSubpixels)));
    };
    const float shiftX = static_cast<float>(glyph.rect[0]) - glyph.sheetLeft;
    const float shiftY = static_cast<float>(glyph.rect[1]) - glyph.sheetTop;
    const bool advanceFromImage = RoundToInt(static_cast<float>(glyph.xAdvance) * f) == 0;
    const float exactAdvance = advanceFromImage ? static_cast<float>(xAdvance) : static_cast<float>(glyph.xAdvance) * f;
    character->SetSubpixelMetrics(subpixels(exactAdvance), subpixels(static_cast<float>(glyph.xOffset) * f + shiftX),
                                  subpixels(static_cast<float>(glyph.yOffset) * f + shiftY));
    TFontCharRes& registered = *character;
    character->SetPriority(glyph.priority);
    character->SetScriptName(GetScriptName());
    Manager().InsertResource(resourceName, std::move(character), false);
    if (!glyph.alphaSheet.empty())
        registered.SetAlphaName(
            Factory().CreateAlphaRes(alphaName, glyph.priority, GetScriptName(), m_archive.get()).GetName());
    font.AddCharacter(glyph.character, registered, glyph.strong);
}

void TResourceBuilder::ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second,
                                      int32_t amount, float /*sizeFactor*/)
{
    FindFont(Manager(), fontName);
    const int32_t offset = strong ? TFontResource::kStrongOffset : 0;
    const std::string glyphName = std::to_string((first + 128) % 256 + offset) + fontName;
    auto* glyph = Manager().HasResource(glyphName)
                      ? dynamic_cast<TFontCharRes*>(&Manager().GetResource(glyphName, false))
                      : nullptr;
    if (glyph == nullptr)
        throw ParseException("Kerning for font " + fontName + " names the character " +
                             std::to_string((first + 128) % 256) + ", which the font does not have");
    // The parser has applied the size factor (which holds the script scale) already.
    glyph->AddKerning(second + offset, amount);
}

} // namespace GFX
