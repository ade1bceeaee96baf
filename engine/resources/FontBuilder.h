#pragma once

#include <cstdint>
#include <string>

#include "engine/resources/ScriptParser.h"

namespace GFX {

class TImageArchive;
class TPictureCutter;
class TResArchiver;
class TResManager;

// Registers the fonts of a resource script: the font, its characters (images of the script's
// archive with their scaled metrics) and their kerning.
class TFontBuilder
{
public:
    // The resources are registered with the manager as the script's; characters read their
    // pictures from the archive.
    TFontBuilder(TResManager& manager, std::string scriptName, TResArchiver* archive);
    // Characters read their pictures from an archive that is only read: nothing is cut into it.
    TFontBuilder(TResManager& manager, std::string scriptName, TImageArchive* pictures);

    // A font not registered yet; the spacings and the height are multiplied by its size factor.
    void AddFont(const std::string& fontName, float lineSpacing, float emptyLineSpacing, float lineHeight,
                 bool replaceSpecialCharacters);
    // The glyph as a character of its font. cutter: cuts the glyph's pictures into the archive
    // first while the script is built; null when they are there already (always, for an archive that
    // is only read).
    void AddCharacter(const TScriptParser::TGlyphRecord& glyph, TPictureCutter* cutter);
    // The amount (multiplied by the size factor) between the first character and the second.
    void AddKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount);

    // The glyph's picture's name in the script's archive.
    static std::string ArchiveNameOf(const TScriptParser::TGlyphRecord& glyph);

private:
    // The glyph's number in its font: its character code, strong glyphs after the plain ones.
    static int32_t GlyphNumberOf(const TScriptParser::TGlyphRecord& glyph);

    TResManager& m_manager;
    std::string m_scriptName;
    // Cut into while the script is built; null for an archive that is only read.
    TResArchiver* m_archive;
    TImageArchive* m_pictures;
};

} // namespace GFX
