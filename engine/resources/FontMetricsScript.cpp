/*
 * Parses a font script without building it and turns it into a list of fonts, glyphs and kernings
 * plus an archive that knows only picture sizes. The parser's callbacks collect these while the
 * script is read: a colour sheet's size is set first, and the glyphs that follow are measured
 * against it. Anything that prevents measuring leaves a reason behind, and the read then ends with
 * a null result instead of a script. A successful read hands list and archive to an immutable
 * object, which can replay the entries into a resource manager through the same builder class that
 * takes fonts, characters and kernings.
 */
#include "engine/resources/FontMetricsScript.h"

#include <FreeImage.h>
#include <exception>
#include <optional>
#include <utility>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/FontBuilder.h"
#include "engine/resources/GlyphCut.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

// Width and height of the picture in the file, read from its header alone; nothing when it cannot be read.
std::optional<std::pair<int, int>> PictureSizeOf(const std::string& path)
{
    // The type is taken from the file's content first; the file name's extension decides only when
    // the content is not recognised.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    // A format whose plugin cannot load a header alone is refused here, so no pixels are decoded
    // just to learn a size.
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(format))
        return std::nullopt;
    FIBITMAP* header = FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS);
    if (header == nullptr)
        return std::nullopt;
    const std::pair<int, int> size{static_cast<int>(FreeImage_GetWidth(header)),
                                   static_cast<int>(FreeImage_GetHeight(header))};
    // The size was copied out above, since the bitmap must be released on both the valid and the
    // invalid path below.
    FreeImage_Unload(header);
    if (size.first <= 0 || size.second <= 0)
        return std::nullopt;
    return size;
}

// Reads a font script as a build does and keeps what the fonts need, working out the size of each
// glyph picture the build would cut from its sheet.
class TMetricsParser final : public TScriptParser
{
public:
    explicit TMetricsParser(std::string resourceFolder) : TScriptParser(std::move(resourceFolder)) {}

    // Fonts, glyphs and kernings share one list, which keeps them in the order the script gives
    // them.
    std::vector<TFontMetricsScript::TEntry> entries;
    // Held by pointer so that ownership can pass to the finished script while the archive itself
    // stays at the same address.
    std::unique_ptr<TFontMetricsScript::TSizesArchive> archive = std::make_unique<TFontMetricsScript::TSizesArchive>();
    // Why the script's fonts cannot be measured from it; empty while they can.
    std::string whyNot;

protected:
    void ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing, float lineHeight,
                            bool replaceSpecialCharacters) override
    {
        entries.emplace_back(
            TFontMetricsScript::TFont{fontName, lineSpacing, emptyLineSpacing, lineHeight, replaceSpecialCharacters});
    }
    void ProcessFontCharacter(const TGlyphRecord& glyph) override;
    void ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount,
                        float /*sizeFactor*/) override
    {
        entries.emplace_back(TFontMetricsScript::TKerning{fontName, strong, first, second, amount});
    }
    void SetColorExtractionSource(const std::string& fileName, float factor) override;

    // This and the overrides below take nothing from their nodes. One such node is enough to make
    // the whole script unmeasurable, because its resource would be absent from the entries.
    void ProcessJPGDIBResNode(const std::string&, int16_t, const std::string&, int32_t, TBlitMode,
                              const std::string&) override
    {
        NotFontsOnly();
    }
    void ProcessBMPAnimationNode(const TiXmlElement&) override { NotFontsOnly(); }
    void ProcessGIFAnimationNode(const TiXmlElement&) override { NotFontsOnly(); }
    void ProcessTransformAnimationNode(const TiXmlElement&) override { NotFontsOnly(); }
    void ProcessTransformedDIBResNode(const TiXmlElement&) override { NotFontsOnly(); }
    void ProcessJPGAlphaNode(const std::string&, int32_t, const std::string&) override { NotFontsOnly(); }
    void ProcessStringMapEntry(const std::string&, const std::string&) override { NotFontsOnly(); }
    void ProcessIntMapEntry(const std::string&, const std::string&) override { NotFontsOnly(); }
    void ProcessCollectionItem(const TScriptCoordinates&, const std::string&, int32_t, TBlitMode, bool, float) override
    {
        NotFontsOnly();
    }
    void ProcessAlias(const std::string&, const std::string&) override { NotFontsOnly(); }
    void RenameResource(const std::string&, const std::string&) override { NotFontsOnly(); }
    // A script that fails is measured the way it is built, which tells what went wrong.
    bool RebuildScript() override { return false; }

private:
    void CannotMeasure(const std::string& why)
    {
        // The first reason is kept, as later ones may only follow from it. Parsing goes on
        // regardless, and Read looks at the reason once the script is through.
        if (whyNot.empty())
            whyNot = why;
    }
    void NotFontsOnly() { CannotMeasure("it holds more than fonts"); }

    // The colour sheet's size as the build cuts it: resized by the font's sheet factor.
    std::pair<int, int> m_sheet{0, 0};
};

void TMetricsParser::SetColorExtractionSource(const std::string& fileName, float factor)
{
    // Cleared before anything can fail, so glyphs are never measured against the previous sheet.
    // With no sheet, a box reaching beyond 0 counts as outside.
    m_sheet = {0, 0};
    if (fileName.empty())
        return;
    const std::string path = GetResourceFolder() + GetImagesSubFolder() + fileName;
    const std::optional<std::pair<int, int>> size = PictureSizeOf(path);
    if (!size) {
        CannotMeasure("the size of " + path + " cannot be read");
        return;
    }
    // Both sides go through ResizedSide, as the glyph sizes do below, so that the rounding is the
    // same for sheet and glyph.
    m_sheet = {ResizedSide(size->first, factor), ResizedSide(size->second, factor)};
}

void TMetricsParser::ProcessFontCharacter(const TGlyphRecord& glyph)
{
    // The picture the build cuts: the glyph's box, resized afterwards when the font is cut accurately.
    const TGlyphBox box = GlyphCutBox(glyph, m_sheet.first, m_sheet.second);
    // The right and bottom edges may equal the sheet's size: on a sheet 256 wide, a box with right
    // at 256 fits and one at 257 does not. The glyph is still recorded, but the reason makes Read
    // drop the whole result.
    if (box.right > m_sheet.first || box.bottom > m_sheet.second)
        CannotMeasure("a glyph of " + glyph.fontName + " lies outside its sheet");
    // Only an accurate glyph is resized after cutting. For the others the box already has the
    // picture's final size, and applying the factor here would scale them a second time.
    const int width = glyph.accurate ? ResizedSide(box.Width(), glyph.sizeFactor) : box.Width();
    const int height = glyph.accurate ? ResizedSide(box.Height(), glyph.sizeFactor) : box.Height();
    // The name comes from the builder's own function, so that a size is filed under the name the
    // builder uses for the glyph's picture.
    archive->Add(TFontBuilder::ArchiveNameOf(glyph), width, height);
    TGlyphRecord sized = glyph;
    // Measuring reads no alpha.
    sized.alphaSheet.clear();
    entries.emplace_back(sized);
}

} // namespace

void TFontMetricsScript::TSizesArchive::Add(const std::string& name, int width, int height)
{
    // Describes a picture of 32 bits, thus 4 bytes, per pixel: a width of 10 gives a pitch of 40.
    // The offset is 0 because no pixel data is stored. Adding a name again replaces its earlier
    // size.
    TArchivedImageInfo info;
    info.width = width;
    info.height = height;
    info.pitch = width * 4;
    info.offset = 0;
    info.bitsPerPixel = 32;
    m_images[name] = info;
}

std::optional<TArchivedImageInfo> TFontMetricsScript::TSizesArchive::FindImageInfo(const std::string& name) const
{
    const auto found = m_images.find(name);
    if (found == m_images.end())
        return std::nullopt;
    return found->second;
}

// Sets only the size and depth of the image and copies no pixels. An unknown name throws instead
// of returning false, so a true result means the image has the recorded size.
bool TFontMetricsScript::TSizesArchive::LoadImage(const std::string& name, TMyFIPImage& image)
{
    const std::optional<TArchivedImageInfo> info = FindImageInfo(name);
    if (!info)
        throw ParseException("Resource not found in Archive: " + name);
    image.SetSize(info->width, info->height, 32);
    return true;
}

TFontMetricsScript::TFontMetricsScript(std::vector<TEntry> entries, std::unique_ptr<TSizesArchive> archive,
                                       std::string scriptName)
    : m_entries(std::move(entries)), m_archive(std::move(archive)), m_scriptName(std::move(scriptName))
{
}

// Parses with a temporary parser and gathers every cause of failure in one string. An empty string
// afterwards means that the entries are complete and may be handed over.
std::shared_ptr<const TFontMetricsScript> TFontMetricsScript::Read(const std::string& resourceFolder,
                                                                   const std::string& scriptName, float scale)
{
    TMetricsParser parser(resourceFolder);
    // The scale has to be set before parsing, since the callbacks store sizes that are already
    // scaled.
    parser.SetScale(scale);
    std::string whyNot;
    try {
        if (!parser.ParseScript(scriptName, true, true))
            whyNot = parser.GetLastError();
        else
            whyNot = parser.whyNot;
    } catch (const TDamagedDataException&) {
        // Already told; it ends the game.
        throw;
    } catch (const TGeneralException& error) {
        whyNot = error.GetMessage();
    } catch (const std::exception& error) {
        whyNot = error.what();
    }
    if (!whyNot.empty()) {
        WriteMainLogLine("The fonts of " + scriptName + " at scale " + FloatToString(scale, 7) +
                         " are measured by building them: " + whyNot);
        return nullptr;
    }
    // The parser ends with this function, so its entries and archive are moved out rather than
    // copied.
    return std::make_shared<const TFontMetricsScript>(std::move(parser.entries), std::move(parser.archive), scriptName);
}

// Replays the entries in script order, so a font that the script gives before its characters is
// also registered before them. The script itself is not changed and can be registered with several
// managers.
void TFontMetricsScript::Register(TResManager& manager) const
{
    TFontBuilder fonts(manager, m_scriptName, m_archive.get());
    for (const TEntry& entry : m_entries) {
        if (const auto* font = std::get_if<TFont>(&entry))
            fonts.AddFont(font->name, font->lineSpacing, font->emptyLineSpacing, font->lineHeight,
                          font->replaceSpecialCharacters);
        else if (const auto* glyph = std::get_if<TScriptParser::TGlyphRecord>(&entry))
            fonts.AddCharacter(*glyph, nullptr);
        else if (const auto* kerning = std::get_if<TKerning>(&entry))
            fonts.AddKerning(kerning->fontName, kerning->strong, kerning->first, kerning->second, kerning->amount);
    }
}

// Names come in script order, and a name the script gives twice appears twice.
std::vector<std::string> TFontMetricsScript::FontNames() const
{
    std::vector<std::string> names;
    for (const TEntry& entry : m_entries)
        if (const auto* font = std::get_if<TFont>(&entry))
            names.push_back(font->name);
    return names;
}

} // namespace GFX
