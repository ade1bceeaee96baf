#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

namespace GFX {

class TMyFIPImage;

// The source pictures the resource builder decoded last, kept in memory. The board builds the same
// scripts at each new board scale, and decoding their picture files (PNG sheets of glyphs and gems)
// was most of the work; a second build reads the held picture itself or a copy of it. A file counts as
// unchanged while its size and last-write time are; the least recently used pictures are let go
// beyond the byte bound, and all of them once the builds have stopped for a while (a level at rest
// would otherwise keep tens of megabytes of sheets that only the next new scale reads).
class TSourceImageMemo
{
public:
    explicit TSourceImageMemo(std::size_t maxBytes);
    ~TSourceImageMemo();

    TSourceImageMemo(const TSourceImageMemo&) = delete;
    TSourceImageMemo& operator=(const TSourceImageMemo&) = delete;

    // The picture of the file, as TMyFIPImage::Load gives it, held or decoded now (and held, within the
    // bound); null when it does not load.
    std::shared_ptr<const TMyFIPImage> Read(const std::string& path);
    // A copy of it in the image. False when it does not load.
    bool Load(const std::string& path, TMyFIPImage& image);
    // The held picture of the file itself, when it is held and the file unchanged (nothing is read),
    // lent for reading on any thread (nothing here changes it); null otherwise. It outlives its letting
    // go by the memo while it is lent.
    std::shared_ptr<const TMyFIPImage> Lend(const std::string& path);
    // Holds the picture decoded from the file elsewhere (on a worker thread), as Load would have.
    void Remember(const std::string& path, std::shared_ptr<const TMyFIPImage> image);
    void Clear();
    // One step of a steady pace (the host's second): once kIdleStepsBeforeRelease steps have gone by
    // without a load, every picture is let go. The bytes let go.
    std::size_t ReleaseIfIdle();
    static constexpr int32_t kIdleStepsBeforeRelease = 3;
    std::size_t GetHeldBytes() const { return m_bytes; }
    // How many loads were answered from memory.
    uint64_t GetHitCount() const { return m_hits; }

private:
    struct TEntry
    {
        std::string path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        std::shared_ptr<const TMyFIPImage> image;
        std::size_t bytes = 0;
    };

    std::list<TEntry> m_entries;
    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    uint64_t m_hits = 0;
    int32_t m_idleSteps = 0;
};

} // namespace GFX
