#include "engine/resources/FontMetricsScript.h"

#include <FreeImage.h>
#include <algorithm>
#include <bit>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/FontBuilder.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

// The last scales read, as one fit tries them: a few candidates and the board's own scale.
constexpr std::size_t kScriptsKept = 8;

// Width and height of the picture in the file, read from its header alone; (0, 0) when it cannot be read.
std::pair<int, int> PictureSizeOf(const std::string& path)
{
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(format))
        return {0, 0};
    FIBITMAP* header = FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS);
    if (header == nullptr)
        return {0, 0};
    const std::pair<int, int> size{static_cast<int>(FreeImage_GetWidth(header)),
                                   static_cast<int>(FreeImage_GetHeight(header))};
    FreeImage_Unload(header);
    return size;
}

// A sheet's side resized by the factor, truncated and at least 1, as every resize of a build.
int ResizedSide(int side, float factor)
{
    if (factor == 1.0f)
        return side;
    return std::max(static_cast<int>(static_cast<float>(side) * factor), 1);
}

// Reads a font script as a build does and keeps what the fonts need, working out the size of each
// glyph picture the build would cut from its sheet.
class TMetricsParser final : public TScriptParser
{
public:
    explicit TMetricsParser(std::string resourceFolder) : TScriptParser(std::move(resourceFolder)) {}

    std::vector<TFontMetricsScript::TEntry> entries;
    std::unique_ptr<TFontMetricsScript::TSizesArchive> archive = std::make_unique<TFontMetricsScript::TSizesArchive>();
    // Anything but fonts (pictures, texts, aliases): such a script is not measured this way.
    bool onlyFonts = true;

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
    void SetColorExtractionSource(const std::string& fileName, float factor) override
    {
        if (fileName.empty()) {
            m_sheet = {0, 0};
            return;
        }
        const auto [width, height] = PictureSizeOf(GetResourceFolder() + GetImagesSubFolder() + fileName);
        m_sheet = {ResizedSide(width, factor), ResizedSide(height, factor)};
        if (width <= 0 || height <= 0)
            onlyFonts = false;
    }

    void ProcessJPGDIBResNode(const std::string&, int16_t, const std::string&, int32_t, TBlitMode,
                              const std::string&) override
    {
        onlyFonts = false;
    }
    void ProcessBMPAnimationNode(const TiXmlElement&) override { onlyFonts = false; }
    void ProcessGIFAnimationNode(const TiXmlElement&) override { onlyFonts = false; }
    void ProcessTransformAnimationNode(const TiXmlElement&) override { onlyFonts = false; }
    void ProcessTransformedDIBResNode(const TiXmlElement&) override { onlyFonts = false; }
    void ProcessJPGAlphaNode(const std::string&, int32_t, const std::string&) override { onlyFonts = false; }
    void ProcessStringMapEntry(const std::string&, const std::string&) override { onlyFonts = false; }
    void ProcessIntMapEntry(const std::string&, const std::string&) override { onlyFonts = false; }
    void ProcessCollectionItem(const TScriptCoordinates&, const std::string&, int32_t, TBlitMode, bool, float) override
    {
        onlyFonts = false;
    }
    void ProcessAlias(const std::string&, const std::string&) override { onlyFonts = false; }
    void RenameResource(const std::string&, const std::string&) override { onlyFonts = false; }
    // A script that fails is measured the way it is built, which tells what went wrong.
    bool RebuildScript() override { return false; }

private:
    // The colour sheet's size as the build cuts it: resized by the font's sheet factor.
    std::pair<int, int> m_sheet{0, 0};
};

void TMetricsParser::ProcessFontCharacter(const TGlyphRecord& glyph)
{
    // The picture the build cuts (TPictureCutter::CutGlyph): the glyph's box, at least a pixel, a
    // box reaching one pixel past a resized sheet's edge ending at it, and resized afterwards when
    // the font is cut accurately.
    const int left = glyph.rect[0];
    const int top = glyph.rect[1];
    int right = std::max(glyph.rect[2], left + 1);
    int bottom = std::max(glyph.rect[3], top + 1);
    if (!glyph.accurate && glyph.sizeFactor != 1.0f) {
        if (right == m_sheet.first + 1 && left < m_sheet.first)
            right = m_sheet.first;
        if (bottom == m_sheet.second + 1 && top < m_sheet.second)
            bottom = m_sheet.second;
    }
    if (right > m_sheet.first || bottom > m_sheet.second)
        onlyFonts = false;
    int width = right - left;
    int height = bottom - top;
    if (glyph.accurate) {
        // Truncated and at least a pixel, as TMyFIPImage::Rescale makes it.
        width = std::max(static_cast<int>(static_cast<float>(width) * glyph.sizeFactor), 1);
        height = std::max(static_cast<int>(static_cast<float>(height) * glyph.sizeFactor), 1);
    }
    const int32_t glyphNumber = (glyph.character + 128) % 256 + (glyph.strong ? TFontResource::kStrongOffset : 0);
    archive->Add(glyph.fontName + "-" + std::to_string(glyphNumber), width, height);
    TGlyphRecord sized = glyph;
    // Measuring reads no alpha.
    sized.alphaSheet.clear();
    entries.emplace_back(sized);
}

struct TKept
{
    std::string path;
    std::filesystem::file_time_type written;
    uint32_t scaleBits;
    std::shared_ptr<const TFontMetricsScript> script;
};

} // namespace

void TFontMetricsScript::TSizesArchive::Add(const std::string& name, int width, int height)
{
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

std::shared_ptr<const TFontMetricsScript> TFontMetricsScript::At(const std::string& resourceFolder,
                                                                 const std::string& scriptName, float scale)
{
    // A memo of what the files say at a scale: reading it again gives the same.
    static std::deque<TKept> kept;
    const std::string path = resourceFolder + scriptName;
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    const uint32_t bits = std::bit_cast<uint32_t>(scale);
    for (const TKept& earlier : kept)
        if (earlier.path == path && earlier.written == written && earlier.scaleBits == bits)
            return earlier.script;
    if (error)
        return nullptr;
    TMetricsParser parser(resourceFolder);
    parser.SetScale(scale);
    if (!parser.ParseScript(scriptName, true, true) || !parser.onlyFonts)
        return nullptr;
    auto script =
        std::make_shared<const TFontMetricsScript>(std::move(parser.entries), std::move(parser.archive), scriptName);
    kept.push_back({path, written, bits, script});
    if (kept.size() > kScriptsKept)
        kept.pop_front();
    return script;
}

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

std::vector<std::string> TFontMetricsScript::FontNames() const
{
    std::vector<std::string> names;
    for (const TEntry& entry : m_entries)
        if (const auto* font = std::get_if<TFont>(&entry))
            names.push_back(font->name);
    return names;
}

} // namespace GFX
