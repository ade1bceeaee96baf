#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/FIPImageDimensions.h"
#include "engine/resources/ImageArchive.h"

namespace GFX {

class TMyFIPImage;

// The image archive of one script's graphics cache: "Resources" holds the images, each a complete BMP
// file appended after the last, and "Indexv2" the index of where each one starts and what shape it has.
// The open "Resources" file is read at given offsets and appended to whole pictures at a time.
class TResArchiver : public TImageArchive
{
public:
    using Index = std::map<std::string, std::shared_ptr<FIPImageDimensions>>;

    // cacheFolder ends in "/". The archive is empty and has no open file until Open.
    explicit TResArchiver(std::string cacheFolder);
    // Saves the index unless it is saved as it stands, and closes "Resources".
    ~TResArchiver() override;

    TResArchiver(const TResArchiver&) = delete;
    TResArchiver& operator=(const TResArchiver&) = delete;

    // True when an existing index was loaded. Otherwise (either file missing, or an index that does not
    // load) the archive is reset: "Indexv2" is deleted, "Resources" emptied, and the result is false.
    bool Open();
    // Writes "Indexv2" through a temporary file, so an interrupted save leaves the old index. A failure
    // is logged; the archive stays usable.
    void SaveIndex();
    // Appends the image to "Resources" and indexes it. ParseException "Duplicate Resource handle: <name>"
    // for a name already indexed, "Image <name> has zero width or height." for an empty image. False when
    // the image could not be written; nothing is indexed then.
    bool AddImage(const std::string& name, TMyFIPImage& image);
    // Replaces the image's pixels with the archived ones. ParseException "Resource not found in Archive:
    // <name>" for an unknown name, "Could not load ressource from archive: <name>" when the stored bytes
    // do not read as an image or no longer match their checksum. True otherwise.
    bool LoadImage(const std::string& name, TMyFIPImage& image) override;
    // Reads every stored image and compares it with the checksum its index entry records. The first
    // mismatch is logged and the result is false: the cache must then be rebuilt. After a true result,
    // LoadImage checks the image's shape but no longer its checksum.
    bool VerifyStoredImages();
    // ParseException "Cached Dimensions Not found for <name>" for an unknown name.
    const FIPImageDimensions& GetDimensions(const std::string& name) const;
    std::optional<TArchivedImageInfo> FindImageInfo(const std::string& name) const override;
    // ParseException "Resource not found in Archive: <oldName>" for an unknown old name. When newName is
    // indexed already, that entry stays and the moved one is dropped.
    void RenameEntry(const std::string& oldName, const std::string& newName);

    bool HasImage(const std::string& name) const;
    std::size_t GetImageCount() const;
    const std::string& GetFolder() const { return m_folder; }

    // The engine self-test: stores three generated images in an archive in the folder (ending in "/"),
    // reopens it in a second archiver and reads them back. Failures surface as exceptions.
    static void RunSelfTest(const std::string& folder);

private:
    // Closes the stream exactly once; a failed close is logged (the stream is gone either way).
    struct StreamCloser
    {
        std::string path;
        void operator()(std::FILE* stream) const;
    };
    using Stream = std::unique_ptr<std::FILE, StreamCloser>;

    std::string IndexPath() const;
    std::string ResourcesPath() const;
    bool LoadIndex();
    bool Reset();
    void OpenResources();
    std::optional<uint64_t> ResourcesSize() const;

    Index m_index;
    Stream m_resources;
    std::string m_folder;
    // An archiver that never read or reset its index must not overwrite the one on disk when it goes.
    bool m_opened = false;
    // "Indexv2" holds the index as it stands (loaded or saved since its last change): the archiver's
    // release need not write it again.
    bool m_indexSaved = false;
    // The image written last, where it starts and its bytes as written: a build registers the picture it
    // stored next, which reads it back.
    std::optional<uint32_t> m_lastWritten;
    std::vector<unsigned char> m_lastWrittenBytes;
    // Every stored image matched its checksum when the archive was opened: loading one need not
    // compute it again.
    bool m_verified = false;
};

} // namespace GFX
