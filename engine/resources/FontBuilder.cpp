/*
 * Turns the font records of a script into resources: a font, one image resource per glyph,
 * optional alpha masks and kerning. AddFont has to come first, because AddCharacter and AddKerning
 * look the font up and throw without it, and kerning also needs its first glyph registered. The
 * glyph number ties the steps together, since archive and resource names are built from it.
 * Pictures are either cut into the archive on the way or looked up in one that was filled before.
 */
#include "engine/resources/FontBuilder.h"

#include <cmath>
#include <memory>

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

TAbstractBlitSurfaceFactory& Factory()
{
    return *TAbstractBlitSurfaceFactory::GetSingleton();
}

TFontResource& FindFont(TResManager& manager, const std::string& fontName)
{
    // HasResource is asked first, so an unknown name and a resource of another type end in the
    // same exception.
    TFontResource* font =
        manager.HasResource(fontName) ? dynamic_cast<TFontResource*>(&manager.GetResource(fontName, false)) : nullptr;
    if (font == nullptr)
        throw ParseException("Resource " + fontName + " is no font");
    return *font;
}

} // namespace

// The archiver serves twice: as the target for cut glyphs and as the source their pictures are
// read from.
TFontBuilder::TFontBuilder(TResManager& manager, std::string scriptName, TResArchiver* archive)
    : m_manager(manager), m_scriptName(std::move(scriptName)), m_archive(archive), m_pictures(archive)
{
}

// There is nothing to cut into here, so AddCharacter must be given a null cutter.
TFontBuilder::TFontBuilder(TResManager& manager, std::string scriptName, TImageArchive* pictures)
    : m_manager(manager), m_scriptName(std::move(scriptName)), m_archive(nullptr), m_pictures(pictures)
{
}

void TFontBuilder::AddFont(const std::string& fontName, float lineSpacing, float emptyLineSpacing, float lineHeight,
                           bool replaceSpecialCharacters)
{
    // A resource of this name, font or not, turns the call into a no-op: the first definition
    // stays, and later metrics are ignored.
    if (m_manager.HasResource(fontName))
        return;
    // The values come multiplied by the font's size factor already.
    auto font = std::make_unique<TFontResource>(TScriptParser::RoundToInt(emptyLineSpacing),
                                                TScriptParser::RoundToInt(lineHeight),
                                                TScriptParser::RoundToInt(lineSpacing), replaceSpecialCharacters);
    font->SetScriptName(m_scriptName);
    m_manager.InsertResource(fontName, std::move(font), true);
}

int32_t TFontBuilder::GlyphNumberOf(const TScriptParser::TGlyphRecord& glyph)
{
    // Moves the character by half the byte range: 65 becomes 193 and 200 becomes 72. Signed and
    // unsigned readings of one byte meet in the same number, as -1 and 255 both give 127. Strong
    // glyphs get the same number plus a fixed offset.
    return (glyph.character + 128) % 256 + (glyph.strong ? TFontResource::kStrongOffset : 0);
}

std::string TFontBuilder::ArchiveNameOf(const TScriptParser::TGlyphRecord& glyph)
{
    return glyph.fontName + "-" + std::to_string(GlyphNumberOf(glyph));
}

void TFontBuilder::AddCharacter(const TScriptParser::TGlyphRecord& glyph, TPictureCutter* cutter)
{
    const int32_t glyphNumber = GlyphNumberOf(glyph);
    const std::string archiveName = ArchiveNameOf(glyph);
    // For character 65 of a font "title", not strong, the archive name is "title-193", the
    // resource name "193title" and the alpha name "alphatitle-193". AddKerning builds the resource
    // name again by itself, so both places must keep one form.
    const std::string resourceName = std::to_string(glyphNumber) + glyph.fontName;
    const std::string alphaName = "alpha" + archiveName;

    // Looked up before any cutting, so a glyph of an unknown font leaves the archive untouched.
    TFontResource& font = FindFont(m_manager, glyph.fontName);
    for (const std::string& sheet : {glyph.colorSheet, glyph.alphaSheet}) {
        if (!sheet.empty() && m_manager.HasResource(sheet))
            throw ParseException("Resource " + sheet +
                                 " already exists in ResManager- are you sure it's not just an image for extracting "
                                 "font characters?");
    }

    // Cutting comes before the metrics because the width lookup further down may need the
    // picture's entry.
    if (cutter != nullptr) {
        if (m_archive == nullptr)
            throw ParseException("Font " + glyph.fontName + " has no archive to cut its characters into");
        cutter->CutFontCharacter(glyph, archiveName, alphaName, *m_archive);
    }

    const float f = glyph.sizeFactor;
    int32_t xAdvance = TScriptParser::RoundToInt(static_cast<float>(glyph.xAdvance) * f);
    // An advance that is zero, or is scaled down to zero, is replaced by the picture's width: 3 at
    // a factor of 0.125 is 0.375 and rounds to 0. It stays 0 when the archive does not know the
    // picture.
    if (xAdvance == 0) {
        const std::optional<TArchivedImageInfo> info = m_pictures->FindImageInfo(archiveName);
        xAdvance = info ? info->width : 0;
    }
    auto character = std::make_unique<TFontCharRes>(archiveName, m_pictures, xAdvance,
                                                    TScriptParser::RoundToInt(static_cast<float>(glyph.xOffset) * f),
                                                    TScriptParser::RoundToInt(static_cast<float>(glyph.yOffset) * f));
    // The exact scaled metrics: the pen moves by the unrounded advance, and the offsets make up for
    // the rounding of the glyph's box in a sheet scaled as a whole, so every glyph of a line keeps the
    // baseline and spacing it has at full size.
    const auto subpixels = [](float pixels) {
        return static_cast<int32_t>(std::lround(pixels * static_cast<float>(TFontCharRes::kSubpixels)));
    };
    // The distance from the glyph's exact edge in the scaled sheet to the whole pixel it was cut
    // at. A box at 10.4 cut from 10 gives -0.4, which turns a scaled offset of 1.5 into 1.1.
    const float shiftX = static_cast<float>(glyph.rect[0]) - glyph.sheetLeft;
    const float shiftY = static_cast<float>(glyph.rect[1]) - glyph.sheetTop;
    // The rounded advance is worked out again because xAdvance may hold the picture's width by
    // now. In that case the exact advance is that width too, not the tiny scaled value.
    const bool advanceFromImage = TScriptParser::RoundToInt(static_cast<float>(glyph.xAdvance) * f) == 0;
    const float exactAdvance = advanceFromImage ? static_cast<float>(xAdvance) : static_cast<float>(glyph.xAdvance) * f;
    character->SetSubpixelMetrics(subpixels(exactAdvance), subpixels(static_cast<float>(glyph.xOffset) * f + shiftX),
                                  subpixels(static_cast<float>(glyph.yOffset) * f + shiftY));
    // The pointer is empty once the glyph has been moved into the manager, so the steps after that
    // go through this reference.
    TFontCharRes& registered = *character;
    character->SetPriority(glyph.priority);
    character->SetScriptName(m_scriptName);
    m_manager.InsertResource(resourceName, std::move(character), false);
    // The mask resource is created while the argument is evaluated, so it exists before the glyph
    // is told its name.
    if (!glyph.alphaSheet.empty())
        registered.SetAlphaName(
            Factory().CreateAlphaRes(alphaName, glyph.priority, m_scriptName, m_pictures).GetName());
    // The font is given the plain character and the strong flag, not the shifted glyph number.
    font.AddCharacter(glyph.character, registered, glyph.strong);
}

void TFontBuilder::AddKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount)
{
    // Called only for its check: it throws when the name belongs to no font.
    FindFont(m_manager, fontName);
    const int32_t offset = strong ? TFontResource::kStrongOffset : 0;
    // The same shift as in GlyphNumberOf, so that the name matches the one AddCharacter
    // registered.
    const std::string glyphName = std::to_string((first + 128) % 256 + offset) + fontName;
    auto* glyph = m_manager.HasResource(glyphName)
                      ? dynamic_cast<TFontCharRes*>(&m_manager.GetResource(glyphName, false))
                      : nullptr;
    if (glyph == nullptr)
        throw ParseException("Kerning for font " + fontName + " names the character " +
                             std::to_string((first + 128) % 256) + ", which the font does not have");
    // The parser has applied the size factor (which holds the script scale) already.
    glyph->AddKerning(second + offset, amount);
}

} // namespace GFX
