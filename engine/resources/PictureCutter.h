#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/PictureWorkers.h"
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
    void SetPlan(std::vector<TPictureJob>* plan);
    void PlanColorPicture(const std::string& fileName, int16_t screenBitDepth);
    void PlanAlphaPicture(const std::string& fileName);
    // While a plan is set, a collection item's cut out of the planned sheets is planned beside it (a
    // new plan forgets the cuts of the one before).
    void PlanCut(const TScriptCoordinates& rect, bool accurate, float scale);
    // Cuts the planned items out of their prepared sheets on worker threads, for the build that stores
    // them next; the plan of cuts is let go. A cut that fails is left to the build, which tells why.
    void PrepareCuts(unsigned mostThreads = kMostPictureWorkers);
    // The planned jobs' pictures made on worker threads (see PrepareOnWorkers), then the planned cuts.
    void PrepareOnWorkers(const std::vector<TPictureJob>& jobs);
    // Lets go of the cuts made ahead that no build stored.
    void DropPreparedCuts();
    std::size_t GetPreparedCutCount() const { return m_preparedCuts.size(); }
    // Makes the job's picture now and keeps it for the build that asks for it; one that cannot be
    // made is left to that build, which tells why.
    void Prepare(const TPictureJob& job);
    TPreparedPictures& GetPrepared() { return m_prepared; }
    const TPreparedPictures& GetPrepared() const { return m_prepared; }
    TSourceImageMemo& GetSourceMemo() { return m_sources; }
    // A large picture's work over three pieces: its source decoded (or lent by the memo) and held,
    // then given to the memo (when it was decoded), then Prepare's pixel work reading the held
    // source. False when nothing is held: the job is prepared already, or its source cannot be read
    // (Prepare then leaves it to the build).
    bool HoldSource(const TPictureJob& job);
    void RememberHeldSource();

    // A store of the build put off: cuts and stores against the archive it is given. Pixels: about
    // how many it works on, which tells how long it takes.
    struct TDeferredStore
    {
        std::function<void(TResArchiver&)> store;
        std::size_t pixels = 0;
    };
    // While a list is set, the stores and cuts above make what they need from the source pictures
    // (or find it prepared) and put the rest of their work off into the list, in the order asked,
    // holding the sheets they cut from; run in that order they store the bytes the build would have
    // stored itself. Null stores at once again.
    void SetDeferred(std::vector<TDeferredStore>* deferred) { m_deferred = deferred; }
    // Puts the store off when stores are put off; false (and nothing done) when they are not.
    bool Defer(std::function<void(TResArchiver&)> store, std::size_t pixels);

    // The depth colour pictures are converted to: the surface factory's.
    static int16_t ScreenBitDepth();
    const TSourceImageMemo& GetSourceImages() const { return m_sources; }
    // Lets go of the decoded picture files once no build has read one for a few seconds. The bytes
    // let go.
    std::size_t ReleaseIdleSourceImages();

private:
    // What decides a cut's pixels beside its sheets, taken when it is asked for.
    struct TCutSettings
    {
        int32_t filter = 0;
        bool flip = true;

        friend bool operator==(const TCutSettings&, const TCutSettings&) = default;
    };
    struct TMade
    {
        TPictureFailure failure = TPictureFailure::None;
        int32_t sourceBitsPerPixel = 0;
    };

    TPictureJob JobFor(TPictureJob::TKind kind, const std::string& fileName, float factor, int16_t depth) const;
    // Whether a plan is being made; the job is added to it then.
    bool Plans(const TPictureJob& job);
    // The job's picture made now from its source (from the memo, or decoded and given to it); null
    // when the source cannot be read.
    std::unique_ptr<TMyFIPImage> MakeFromSource(const TPictureJob& job, TMade& made);
    // The job's picture for a build that changes it: the prepared one taken, or one made now; null
    // when the source cannot be read.
    std::shared_ptr<TMyFIPImage> MakeImage(const TPictureJob& job, TMade& made);
    // The same for a build that only reads it: the prepared one is lent and stays for another read of
    // the build. A build whose stores are put off takes it instead: nothing else lets go of what a
    // build in pieces has read.
    std::shared_ptr<const TMyFIPImage> ReadImage(const TPictureJob& job, TMade& made);
    // Resource folder + images sub-folder + file.
    std::string ImagePath(const std::string& fileName) const;
    TCutSettings CutSettings() const;
    // Resizes by the factor (sizes truncated) with the filter.
    static bool RescaleBy(TMyFIPImage& image, float factor, int32_t filter);
    // Adds the colour image to the archive; TOutOfDiskSpaceException when the archive cannot take it.
    static void StoreColorImage(TMyFIPImage& image, const std::string& name, TResArchiver& archive);
    // Stores the image as an 8-bit alpha channel, flipped when asked.
    static void StoreAlphaImage(const TMyFIPImage& image, const std::string& name, bool flip, TResArchiver& archive);
    // The two above, now or put off with the image.
    void StoreColor(const std::shared_ptr<TMyFIPImage>& image, const std::string& name, TResArchiver& archive);
    void StoreAlpha(const std::shared_ptr<const TMyFIPImage>& image, const std::string& name, TResArchiver& archive);
    // The cuts out of the sheets given.
    struct TSheets
    {
        std::shared_ptr<const TMyFIPImage> color;
        std::shared_ptr<const TMyFIPImage> alpha;
        bool hasAlpha = true;
    };
    struct TItemCut
    {
        TScriptCoordinates rect;
        std::string itemName;
        std::string alphaName;
        bool accurate = false;
        float scale = 1.0f;
    };
    static void CutItem(const TSheets& sheets, const TItemCut& cut, TCutSettings settings, TResArchiver& archive);
    // A collection item's pictures as they are stored: the colour cut, and the alpha cut made 8-bit and
    // flipped when asked (empty without an alpha sheet). ParseException when a cut cannot be made.
    struct TItemPictures
    {
        std::unique_ptr<TMyFIPImage> color;
        std::unique_ptr<TMyFIPImage> alpha;
    };
    static TItemPictures MakeItemPictures(const TSheets& sheets, const TItemCut& cut, TCutSettings settings);
    // The image as the 8-bit alpha channel stored, flipped when asked.
    static std::unique_ptr<TMyFIPImage> MakeAlphaImage(const TMyFIPImage& image, const std::string& name, bool flip);
    static void StoreItemPictures(const TItemPictures& pictures, const TItemCut& cut, TResArchiver& archive);
    // All that decides an item's cut: its sheets' jobs and the cut itself.
    struct TCutJob
    {
        TPictureJob colorSheet;
        std::optional<TPictureJob> alphaSheet;
        bool hasAlpha = true;
        TScriptCoordinates rect{};
        bool accurate = false;
        float scale = 1.0f;
        TCutSettings settings;

        friend bool operator==(const TCutJob&, const TCutJob&) = default;
    };
    // The cut of the current sheets; nothing without a colour sheet.
    std::optional<TCutJob> CutJobFor(const TScriptCoordinates& rect, bool accurate, float scale) const;
    struct TPreparedCut
    {
        TCutJob job;
        TItemPictures pictures;
    };
    static void CutGlyph(const TSheets& sheets, const TScriptParser::TGlyphRecord& glyph,
                         const std::string& archiveName, const std::string& alphaName, TCutSettings settings,
                         TResArchiver& archive);

    const TScriptParser& m_parser;
    bool m_flipVertically = true;
    // Shared with the cuts put off, which may outlive the sheet's collection.
    std::shared_ptr<const TMyFIPImage> m_colorSheet;
    std::shared_ptr<const TMyFIPImage> m_alphaSheet;
    bool m_hasAlphaSheet = true;
    // The jobs of the sheets set, planned or read.
    std::optional<TPictureJob> m_colorSheetJob;
    std::optional<TPictureJob> m_alphaSheetJob;
    std::vector<TCutJob> m_plannedCuts;
    std::vector<TPreparedCut> m_preparedCuts;
    TSourceImageMemo m_sources{std::size_t(64) << 20};
    TPreparedPictures m_prepared;
    std::vector<TPictureJob>* m_plan = nullptr;
    std::vector<TDeferredStore>* m_deferred = nullptr;
    // The source HoldSource holds for the job's Prepare, which only reads it.
    struct THeldSource
    {
        TPictureJob job;
        std::shared_ptr<const TMyFIPImage> image;
        // Decoded from the file, not yet held by the memo.
        bool decoded = false;
    };
    THeldSource m_held;
};

} // namespace GFX
