#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Singleton.h"
#include "engine/resources/FontMetricsMemo.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ScaleAhead.h"
#include "engine/resources/ScriptParser.h"

namespace GFX {

class TAnimationBuilder;
class TFontBuilder;
class TColorDIBRes;
class TResArchiver;
class TResManager;

// Turns resource scripts into registered resources. In build mode it reads the images a script names,
// converts, flips, resizes and cuts them, and stores the results in the script's graphics-cache
// archive; in both build and reuse mode it registers resources that read their pixels from that
// archive when first drawn. The cache (LoadResourceScript) decides the mode per script: when its build
// log matches the current conditions nothing but the script's XML is read.
//
// Needs the resource manager, the surface factory and the archive container. Main thread only.
class TResourceBuilder : public TScriptParser, public Singleton<TResourceBuilder>
{
public:
    // resourceFolder: the scripts' folder, ending in "/".
    explicit TResourceBuilder(std::string resourceFolder);
    ~TResourceBuilder() override;

    // Registers the resources of the script, from its cache when that is valid, else building it anew.
    // scale −1 means: the cached scale, or 1.0 when building. The scale used; 0.0 when the script
    // failed (which, outside a rebuild, ends the process).
    float LoadResourceScript(const std::string& scriptName, bool forceRebuild, float scale);
    // Destroys the script's resources, releases its archive, deletes its index and build log and opens
    // a new, empty archive, which becomes the current one. The new archive's Open result.
    bool DiscardScriptCache(const std::string& scriptName);
    // GetAppDataPath() + "marrowdaleextractedgfx/" + scriptName + "/".
    static std::string GetCacheFolder(const std::string& scriptName);
    // Builds the script's pictures at other scales beside the ones in use (TScaleAhead), with this
    // builder's parser and state.
    TScaleAhead& GetScaleAhead() { return m_ahead; }
    const TScaleAhead& GetScaleAhead() const { return m_ahead; }

    // The fonts of the script as a build at the scale registers them, without their pictures (the
    // metrics TFontMetricsScript reads); null when they are measured by building them. Kept until the
    // script's graphics cache is built anew.
    std::shared_ptr<const TFontMetricsScript> GetFontMetrics(const std::string& scriptName, float scale)
    {
        return m_fontMetrics.At(GetResourceFolder(), scriptName, scale);
    }

    bool IsBuildMode() const { return m_buildMode; }
    // How many scripts LoadResourceScript built (rather than took from the cache) so far.
    uint64_t GetBuiltScriptCount() const { return m_builtScripts; }
    // The decoded picture files and the source pictures made ahead, to look at; only a build cuts.
    const TPictureCutter& GetPictures() const { return m_pictures; }
    TPictureCutter& GetPictures() { return m_pictures; }
    // Called once a second: lets go of the decoded picture files once no build has read one for a
    // few seconds. The bytes let go. The cutter itself stays inside: its other calls belong to a build.
    std::size_t ReleaseIdleSourceImages() { return m_pictures.ReleaseIdleSourceImages(); }
    const std::string& GetCurrentCacheFolder() const { return m_cacheFolder; }
    TResArchiver* GetArchive() const { return m_archive.get(); }

protected:
    void ProcessJPGDIBResNode(const std::string& fileName, int16_t screenBitDepth, const std::string& alphaName,
                              int32_t priority, TBlitMode blitMode, const std::string& resourceName) override;
    void ProcessBMPAnimationNode(const TiXmlElement& element) override;
    void ProcessGIFAnimationNode(const TiXmlElement& element) override;
    void ProcessTransformAnimationNode(const TiXmlElement& element) override;
    void ProcessTransformedDIBResNode(const TiXmlElement& element) override;
    void ProcessFontCharacter(const TGlyphRecord& glyph) override;
    void ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing, float lineHeight,
                            bool replaceSpecialCharacters) override;
    void ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount,
                        float sizeFactor) override;
    void ProcessJPGAlphaNode(const std::string& fileName, int32_t priority, const std::string& resourceName) override;
    void ProcessStringMapEntry(const std::string& key, const std::string& value) override;
    void ProcessIntMapEntry(const std::string& key, const std::string& valueText) override;
    void ProcessCollectionItem(const TScriptCoordinates& rect, const std::string& itemName, int32_t priority,
                               TBlitMode blitMode, bool accurate, float scale) override;
    void ProcessAlias(const std::string& resourceName, const std::string& alternativeName) override;
    void SetAlphaExtractionSource(const std::string& fileName, float factor) override;
    void SetColorExtractionSource(const std::string& fileName, float factor) override;
    void RenameResource(const std::string& oldName, const std::string& newName) override;
    bool RebuildScript() override;

private:
    TResManager& Manager() const;
    // The current cache, whole at another scale, is set aside under its scale and the one kept for the
    // wanted scale (when it is still up to date) comes back in its place. The build log now current.
    std::string SwitchScale(const std::string& scriptName, const std::string& currentScale,
                            const std::string& wantedScale, int64_t scriptDate);
    // A cache folder without a usable build takes the kept one of the wanted scale (one built ahead)
    // in its place; false when there is none.
    bool TakeKeptScale(const std::string& scriptName, const std::string& wantedScale, int64_t scriptDate);
    // A script rebuilt for more than its scale (asked to, or its script, the language or the game
    // changed): what its files say may have changed too, and its font metrics are read anew.
    void ForgetChangedFontMetrics(const std::string& scriptName, bool rebuiltForMoreThanScale);
    // Destroys the script's resources and lets go of its archive.
    void ReleaseScriptCache(const std::string& scriptName);
    // Registers an archived colour image of the current script.
    TColorDIBRes& RegisterColorRes(const std::string& name, int32_t priority, TBlitMode blitMode,
                                   const std::string& alphaName);
    // Register the current script's animations and fonts.
    TAnimationBuilder Animations();
    TFontBuilder Fonts();

    std::string m_cacheFolder;
    bool m_buildMode = true;
    std::shared_ptr<TResArchiver> m_archive;
    uint64_t m_builtScripts = 0;
    // Set while BuildScaleAhead parses: a failure there must not discard the cache in use.
    bool m_buildingAhead = false;
    // Set while PlanScript reads: the hooks only note the source pictures.
    bool m_planning = false;
    // Reads, converts and cuts the pictures while a script is built.
    TPictureCutter m_pictures{*this};
    // Builds at other scales, whole or in pieces, with this parser and the state above.
    TScaleAhead m_ahead{*this, m_pictures, {m_cacheFolder, m_archive, m_buildMode, m_buildingAhead, m_planning}};
    TFontMetricsMemo m_fontMetrics;
};

} // namespace GFX
