#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/resources/ImageArchive.h"
#include "engine/resources/ScriptParser.h"

namespace GFX {

class TResManager;

// The fonts of a resource script as a build at a scale registers them, without their pictures: every
// glyph has the size its cut picture would have, and the offsets, advance and kerning the build
// gives it. A font's metrics at a scale follow from the script and the sizes of its sheets alone, so
// text is measured at a scale without decoding, resizing or cutting anything. Main thread only.
class TFontMetricsScript
{
public:
    // The script (resource folder + script name) read at the scale; null, with a line in the main log
    // telling why, when it holds anything but fonts or cannot be read so (a damaged script, a sheet
    // whose header cannot be read, a glyph outside its sheet): such fonts are measured by building
    // them, which tells the player what is wrong where it is. TFontMetricsMemo keeps what was read.
    static std::shared_ptr<const TFontMetricsScript> Read(const std::string& resourceFolder,
                                                          const std::string& scriptName, float scale);

    // Registers the fonts and their glyphs with the manager as the script's. Their pictures are
    // blank; they serve measuring only (a scratch registry, TScratchRegistry, holds them best). The
    // glyphs read their sizes from this script: they go before it does.
    void Register(TResManager& manager) const;
    // The names of the script's fonts.
    std::vector<std::string> FontNames() const;

    struct TFont
    {
        std::string name;
        float lineSpacing = 0.0f;
        float emptyLineSpacing = 0.0f;
        float lineHeight = 0.0f;
        bool replaceSpecialCharacters = true;
    };
    struct TKerning
    {
        std::string fontName;
        bool strong = false;
        int32_t first = 0;
        int32_t second = 0;
        int32_t amount = 0;
    };
    using TEntry = std::variant<TFont, TScriptParser::TGlyphRecord, TKerning>;

    // The sizes of the glyph pictures a build would cut, by archive name; their pixels are blank.
    class TSizesArchive : public TImageArchive
    {
    public:
        void Add(const std::string& name, int width, int height);
        std::optional<TArchivedImageInfo> FindImageInfo(const std::string& name) const override;
        bool LoadImage(const std::string& name, TMyFIPImage& image) override;

    private:
        std::map<std::string, TArchivedImageInfo> m_images;
    };

    TFontMetricsScript(std::vector<TEntry> entries, std::unique_ptr<TSizesArchive> archive, std::string scriptName);

private:
    std::vector<TEntry> m_entries;
    // The glyphs registered from it read their sizes from it.
    std::unique_ptr<TSizesArchive> m_archive;
    std::string m_scriptName;
};

} // namespace GFX
