#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/PreparedPictures.h"
#include "engine/resources/ScriptParser.h"
#include "engine/resources/SourceImageMemo.h"

namespace GFX {

class TMyFIPImage;
class TResArchiver;

// Turns the picture files a resource script names into the images of its graphics-cache archive:
// converted to the screen's depth, flipped, resized and cut out of sheets. Used while a script is
// built only; what registers the resources reading them is the resource builder's job.
//
// Picture files are read through a memo: a script built again at another scale decodes nothing
// again. The source pictures a build makes (each resized and converted) can be made before it, one at
// a time or on worker threads, and the build then finds them ready. Main thread only.
class TPictureCutter
{
public:
    // The parser gives the folders, the resize filter and the scale of the script being built.
    explicit TPictureCutter(const TScriptParser& parser);
    ~TPictureCutter();
    TPictureCutter(const TPictureCutter&) = delete;
    TPictureCutter& operator=(const TPictureCutter&) = delete;

    // The picture file as a colour image of the depth at the script's scale, stored under the name.
    void StoreColorPicture(const std::string& fileName, int16_t screenBitDepth, const std::string& name,
                           TResArchiver& archive);
    // The picture file as an 8-bit alpha channel at the script's scale, stored under the name.
    void StoreAlphaPicture(const std::string& fileName, const std::string& name, TResArchiver& archive);
    // The pages of the GIF file, each a colour image of the depth at the script's scale, stored as
    // name + "_frame" + page number; ParseException when the file does not have frameCount pages.
    void StoreGifFrames(const std::string& file, const std::string& name, int32_t frameCount, TResArchiver& archive);

    // The sheets collection items and font characters are cut from; an empty name lets go of the
    // sheet. A sheet is read only while building; the alpha sheet counts as present either way.
    void SetColorSheet(const std::string& fileName, float factor, bool building);
    void SetAlphaSheet(const std::string& fileName, float factor, bool building);
    bool HasAlphaSheet() const { return m_hasAlphaSheet; }
    // Cuts the item out of the sheets and stores its colour and (with an alpha sheet) alpha images.
    void CutCollectionItem(const TScriptCoordinates& rect, const std::string& itemName, const std::string& alphaName,
                           bool accurate, float scale, TResArchiver& archive);
    // Cuts the glyph's pictures out of the sheets and stores them in the archive.
    void CutFontCharacter(const TScriptParser::TGlyphRecord& glyph, const std::string& archiveName,
                          const std::string& alphaName, TResArchiver& archive);

    // While a plan is set, the sheets' calls above add their jobs to it, once each, and do nothing
    // else, as do the two below for the pictures stored whole; null ends the planning.
    void SetPlan(std::vector<TPictureJob>* plan) { m_plan = plan; }
    void PlanColorPicture(const std::string& fileName, int16_t screenBitDepth);
    void PlanAlphaPicture(const std::string& fileName);
    // Makes the job's picture now and keeps it for the build that asks for it; one that cannot be
    // made is left to that build, which tells why.
    void Prepare(const TPictureJob& job);
    TPreparedPictures& GetPrepared() { return m_prepared; }
    const TPreparedPictures& GetPrepared() const { return m_prepared; }
    TSourceImageMemo& GetSourceMemo() { return m_sources; }

    // The depth colour pictures are converted to: the surface factory's.
    static int16_t ScreenBitDepth();
    const TSourceImageMemo& GetSourceImages() const { return m_sources; }
    // Lets go of the decoded picture files once no build has read one for a few seconds. The bytes
    // let go.
    std::size_t ReleaseIdleSourceImages() { return m_sources.ReleaseIfIdle() + m_prepared.ReleaseIfIdle(); }

private:
    struct TMade
    {
        TPictureFailure failure = TPictureFailure::None;
        int32_t sourceBitsPerPixel = 0;
    };

    TPictureJob JobFor(TPictureJob::TKind kind, const std::string& fileName, float factor, int16_t depth) const;
    // Whether a plan is being made; the job is added to it then.
    bool Plans(const TPictureJob& job);
    // The job's picture, prepared or made now from the decoded source; false when the source cannot
    // be read.
    bool Make(const TPictureJob& job, TMyFIPImage& image, TMade& made);
    // Resource folder + images sub-folder + file.
    std::string ImagePath(const std::string& fileName) const;
    // Resizes by the factor (sizes truncated) with the script's filter.
    bool RescaleBy(TMyFIPImage& image, float factor) const;
    // Adds the colour image to the archive; TOutOfDiskSpaceException when the archive cannot take it.
    static void StoreColorImage(TMyFIPImage& image, const std::string& name, TResArchiver& archive);
    // Stores the image as an 8-bit alpha channel, flipped when the flip flag is set.
    void StoreAlphaImage(const TMyFIPImage& image, const std::string& name, TResArchiver& archive) const;

    const TScriptParser& m_parser;
    bool m_flipVertically = true;
    std::unique_ptr<TMyFIPImage> m_colorSheet;
    std::unique_ptr<TMyFIPImage> m_alphaSheet;
    bool m_hasAlphaSheet = true;
    TSourceImageMemo m_sources{std::size_t(64) << 20};
    TPreparedPictures m_prepared;
    std::vector<TPictureJob>* m_plan = nullptr;
};

} // namespace GFX
