#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FIBITMAP;

namespace GFX {

class TMyFIPImage;

// One source picture of a script as the build turns it into what is stored or cut: converted, flipped
// and resized at the script's scale. A job names all that decides the pixels, so a picture made ahead
// (in a piece of its own, or on a worker thread) is the one the build would make itself.
struct TPictureJob
{
    enum class TKind
    {
        // A whole picture stored as a colour image: converted to the depth, flipped, resized.
        Color,
        // A whole picture stored as an alpha channel: made 8-bit, resized (the store flips it).
        Alpha,
        // A sheet items and glyphs are cut from: resized, converted to the depth.
        ColorSheet,
        // The alpha sheet beside it: resized, made 8-bit.
        AlphaSheet
    };

    TKind kind = TKind::Color;
    std::string path;
    float factor = 1.0f;
    int16_t depth = 0;
    int32_t filter = 0;
    bool flip = false;

    friend bool operator==(const TPictureJob&, const TPictureJob&) = default;
};

// Where the pixel work of a job stopped, when it did.
enum class TPictureFailure
{
    None,
    Convert,
    Rescale
};

// The pixel work of the job on its decoded source picture, in place. Touches nothing but the image,
// so it may run on any thread.
TPictureFailure PreparePicture(const TPictureJob& job, TMyFIPImage& image);

// A job's picture and where its pixel work stopped, when it did.
struct TMadePicture
{
    std::unique_ptr<TMyFIPImage> image;
    TPictureFailure failure = TPictureFailure::None;
};
// The same bytes made from a source that is only read, so that other jobs (on other threads) may read
// it at the same time and the memo keeps it: the first step that makes a new bitmap anyway reads the
// source itself, and only a job whose first step changes pixels in place (a flip) copies it.
TMadePicture PreparePictureFrom(const TPictureJob& job, const TMyFIPImage& source);
// The same from a bitmap FreeImage holds (a page of a multi-page file), which is only read.
TMadePicture PreparePictureFrom(const TPictureJob& job, FIBITMAP* source);

// Pictures made ahead of the build that stores them, kept until a build has used them or the builds
// have stopped for a while. Few at a time (the pictures of a script or two): looked up one by one.
class TPreparedPictures
{
public:
    TPreparedPictures();
    ~TPreparedPictures();
    TPreparedPictures(const TPreparedPictures&) = delete;
    TPreparedPictures& operator=(const TPreparedPictures&) = delete;

    // sourceBitsPerPixel: the depth of the decoded source, which an alpha job's build reports.
    void Put(const TPictureJob& job, std::unique_ptr<TMyFIPImage> image, int32_t sourceBitsPerPixel);
    bool Has(const TPictureJob& job) const;
    // The prepared picture itself, lent for reading, and the depth of its source; null when the job is
    // not here. It stays held for another read of the build until DropUsed.
    std::shared_ptr<const TMyFIPImage> Lend(const TPictureJob& job, int32_t& sourceBitsPerPixel);
    // The prepared picture itself, no longer held, and the depth of its source; null when the job is
    // not here. For a build that changes it (the store marks where it lies in its archive) or keeps it
    // for later pieces.
    std::shared_ptr<TMyFIPImage> Take(const TPictureJob& job, int32_t& sourceBitsPerPixel);
    // Lets go of the pictures a build has read: a build ahead in pieces of another script keeps its own.
    void DropUsed();
    void Clear();
    // As the source image memo's: all is let go once kIdleSteps steps have passed without a Put or a read.
    std::size_t ReleaseIfIdle();
    static constexpr int32_t kIdleSteps = 3;
    std::size_t GetCount() const { return m_entries.size(); }
    std::size_t GetHeldBytes() const { return m_bytes; }

private:
    struct TEntry
    {
        TPictureJob job;
        std::shared_ptr<TMyFIPImage> image;
        int32_t sourceBitsPerPixel = 0;
        std::size_t bytes = 0;
        bool used = false;
    };

    std::vector<TEntry> m_entries;
    std::size_t m_bytes = 0;
    int32_t m_idleSteps = 0;
};

} // namespace GFX
