#include "engine/resources/ResArchiver.h"

#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <zlib.h>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/CacheEntries.h"
#include "engine/resources/IndexArchive.h"
#include "platform/DurableFile.h"

namespace GFX {
namespace {

constexpr uint64_t kBmpHeadersSize = 14 + 40;
// Far more than the index of every picture of the game takes.
constexpr std::size_t kLargestIndex = 64 * 1024 * 1024;
// Image offsets end up in TMyFIPImage's int field as well as in the index's 32-bit one.
constexpr long kLargestOffset = std::numeric_limits<int32_t>::max();

void LogArchiveProblem(const std::string& text)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine(text);
        log->Flush();
    }
}

// A BMP file written into memory: the archive takes it in one write, and its checksum is computed
// from these bytes rather than read back from the file.
struct TByteSink
{
    std::vector<unsigned char>& bytes;
    std::size_t position = 0;
};

unsigned DLL_CALLCONV SinkRead(void* /*buffer*/, unsigned /*size*/, unsigned /*count*/, fi_handle /*handle*/)
{
    return 0;
}

unsigned DLL_CALLCONV SinkWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto& sink = *static_cast<TByteSink*>(handle);
    const std::size_t length = std::size_t(size) * count;
    if (sink.position + length > sink.bytes.size())
        sink.bytes.resize(sink.position + length);
    std::memcpy(sink.bytes.data() + sink.position, buffer, length);
    sink.position += length;
    return count;
}

int DLL_CALLCONV SinkSeek(fi_handle handle, long offset, int origin)
{
    auto& sink = *static_cast<TByteSink*>(handle);
    const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? long(sink.position) : long(sink.bytes.size());
    if (base + offset < 0)
        return -1;
    sink.position = std::size_t(base + offset);
    return 0;
}

long DLL_CALLCONV SinkTell(fi_handle handle)
{
    return long(static_cast<TByteSink*>(handle)->position);
}

// The image as the BMP file the archive stores, into bytes (emptied first); false when it cannot be
// written.
bool EncodeBmp(TMyFIPImage& image, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    TByteSink sink{bytes};
    FreeImageIO io{SinkRead, SinkWrite, SinkSeek, SinkTell};
    if (!image.saveToHandle(FIF_BMP, &io, &sink, BMP_DEFAULT))
        return false;
    return !bytes.empty();
}

int64_t RowBytes(uint64_t width, uint64_t bitsPerPixel)
{
    return static_cast<int64_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// An index entry that cannot describe a stored image inside a "Resources" file of that size.
bool FitsResources(const FIPImageDimensions* record, uint64_t resourcesSize)
{
    if (record == nullptr || record->width == 0 || record->height == 0)
        return false;
    static constexpr std::array<uint16_t, 6> kDepths = {1, 4, 8, 16, 24, 32};
    if (std::find(kDepths.begin(), kDepths.end(), record->bitsPerPixel) == kDepths.end())
        return false;
    if (record->width > uint32_t(std::numeric_limits<int32_t>::max()) ||
        record->height > uint32_t(std::numeric_limits<int32_t>::max()) || record->offset > uint32_t(kLargestOffset))
        return false;
    const int64_t pitch = RowBytes(record->width, record->bitsPerPixel);
    if (pitch != int64_t(record->pitch))
        return false;
    return uint64_t(record->offset) + kBmpHeadersSize + uint64_t(pitch) * record->height <= resourcesSize;
}

uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// How long the stored BMP file whose kBmpHeadersSize bytes of headers are given is, when they describe
// the recorded image in a layout the BMP reader handles safely (uncompressed or bit fields) within the
// bytes left.
std::optional<uint32_t> StoredBmpLength(const unsigned char* header, const FIPImageDimensions& record,
                                        uint64_t resourcesSize)
{
    const uint32_t fileLength = ReadLittleEndian32(&header[2]);
    const uint32_t pixelOffset = ReadLittleEndian32(&header[10]);
    const uint32_t infoSize = ReadLittleEndian32(&header[14]);
    const uint32_t width = ReadLittleEndian32(&header[18]);
    const uint32_t height = ReadLittleEndian32(&header[22]);
    const uint32_t bitCount = uint32_t(header[28]) | uint32_t(header[29]) << 8;
    const uint32_t compression = ReadLittleEndian32(&header[30]);
    const uint32_t coloursUsed = ReadLittleEndian32(&header[46]);
    constexpr uint32_t kUncompressed = 0;
    constexpr uint32_t kBitFields = 3;
    const bool plausible = header[0] == 'B' && header[1] == 'M' && infoSize >= 40 &&
                           uint64_t(infoSize) + 14 <= pixelOffset && width == record.width && height == record.height &&
                           bitCount == record.bitsPerPixel &&
                           (compression == kUncompressed || compression == kBitFields) && coloursUsed <= 256 &&
                           uint64_t(pixelOffset) + uint64_t(RowBytes(width, bitCount)) * height <= fileLength &&
                           uint64_t(record.offset) + fileLength <= resourcesSize;
    if (!plausible)
        return std::nullopt;
    return fileLength;
}

// The size of the stream's file, its pending writes flushed first; nothing when either fails. Asked of
// the open file, not of its path: every image loaded asks.
std::optional<uint64_t> FlushedSize(std::FILE* stream)
{
    struct stat status
    {
    };
    if (stream == nullptr || std::fflush(stream) != 0 || ::fstat(::fileno(stream), &status) != 0)
        return std::nullopt;
    return uint64_t(status.st_size);
}

// Reads length bytes at offset of the stream's file, without moving the stream. Its pending writes must
// have been flushed.
bool ReadAt(std::FILE* stream, uint64_t offset, unsigned char* bytes, std::size_t length)
{
    const int file = ::fileno(stream);
    while (length > 0) {
        const ssize_t got = ::pread(file, bytes, length, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += uint64_t(got);
        length -= std::size_t(got);
    }
    return true;
}

// Reads the record's stored BMP file whole into bytes and keeps it when it is whole, describes the
// recorded image and (unless told not to check it) matches its checksum. False otherwise (bytes then
// hold nothing usable). The record's shape gives the file's length but for its headers and palette,
// so one read nearly always takes all of it.
bool ReadVerifiedBmp(std::FILE* stream, const FIPImageDimensions& record, uint64_t resourcesSize,
                     std::vector<unsigned char>& bytes, bool checksum = true)
{
    constexpr uint64_t kLargestHeadersAndPalette = 14 + 124 + 12 + 256 * 4;
    if (uint64_t(record.offset) + kBmpHeadersSize > resourcesSize)
        return false;
    const uint64_t expected = kLargestHeadersAndPalette + uint64_t(record.pitch) * record.height;
    const uint64_t first = std::min(expected, resourcesSize - record.offset);
    bytes.resize(std::size_t(first));
    if (!ReadAt(stream, record.offset, bytes.data(), bytes.size()))
        return false;
    const std::optional<uint32_t> length = StoredBmpLength(bytes.data(), record, resourcesSize);
    if (!length)
        return false;
    const std::size_t had = bytes.size();
    bytes.resize(*length);
    if (bytes.size() > had && !ReadAt(stream, record.offset + had, bytes.data() + had, bytes.size() - had))
        return false;
    return !checksum || uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size()))) == record.checksum;
}

// The bytes of the image a thread read last: loading a script's images reuses one buffer.
std::vector<unsigned char>& ImageBuffer()
{
    thread_local std::vector<unsigned char> bytes;
    return bytes;
}

} // namespace

void TResArchiver::StreamCloser::operator()(std::FILE* stream) const
{
    // fclose releases the stream even when it fails, so it is never called twice.
    if (std::fclose(stream) != 0)
        LogArchiveProblem("Could not close the graphics archive " + path);
}

TResArchiver::TResArchiver(std::string cacheFolder)
    : m_resources(nullptr, StreamCloser{}), m_folder(std::move(cacheFolder))
{
}

TResArchiver::~TResArchiver()
{
    if (m_opened && !m_indexSaved)
        SaveIndex();
    m_resources.reset();
}

std::string TResArchiver::IndexPath() const
{
    return m_folder + "Indexv2";
}

std::string TResArchiver::ResourcesPath() const
{
    return m_folder + "Resources";
}

std::optional<uint64_t> TResArchiver::ResourcesSize() const
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(ResourcesPath(), error);
    if (error)
        return std::nullopt;
    return uint64_t(size);
}

bool TResArchiver::Open()
{
    m_opened = true;
    m_verified = false;
    SetAsideAllButPlainFiles(m_folder, {"Indexv2", "Indexv2.tmp", "Resources"});
    std::error_code error;
    const bool filesExist = std::filesystem::is_regular_file(IndexPath(), error) &&
                            std::filesystem::is_regular_file(ResourcesPath(), error);
    if (filesExist && LoadIndex()) {
        OpenResources();
        if (m_resources)
            return true;
    }
    return Reset();
}

bool TResArchiver::LoadIndex()
{
    const std::optional<uint64_t> resourcesSize = ResourcesSize();
    const std::optional<std::string> contents = ReadSmallPlainFile(IndexPath(), kLargestIndex);
    if (!resourcesSize || !contents)
        return false;
    const std::string& bytes = *contents;

    Index loaded;
    try {
        loaded = ReadIndexArchive(bytes);
    } catch (const std::exception& error) {
        LogArchiveProblem("The graphics cache " + m_folder + " is damaged: its index does not load (" + error.what() +
                          ")");
        return false;
    }
    for (const auto& [name, record] : loaded) {
        if (!FitsResources(record.get(), *resourcesSize)) {
            LogArchiveProblem("The graphics cache " + m_folder + " is damaged: its index places the image " + name +
                              " outside its archive of " + std::to_string(*resourcesSize) + " bytes");
            return false;
        }
    }
    m_index = std::move(loaded);
    m_indexSaved = true;
    return true;
}

bool TResArchiver::Reset()
{
    m_index.clear();
    m_indexSaved = false;
    m_lastWritten.reset();
    std::error_code ignored;
    std::filesystem::remove(IndexPath(), ignored);
    m_resources.reset();
    // An emptied archive file is a new file, not the old one cut short: a reader of the old one, or
    // another cache folder linked to it, keeps its bytes.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(ResourcesPath(), ignored)))
        std::filesystem::remove(ResourcesPath(), ignored);
    {
        const Stream emptied(std::fopen(ResourcesPath().c_str(), "wb"), StreamCloser{ResourcesPath()});
    }
    OpenResources();
    return false;
}

void TResArchiver::OpenResources()
{
    m_resources.reset();
    m_resources = Stream(std::fopen(ResourcesPath().c_str(), "a+b"), StreamCloser{ResourcesPath()});
    if (!m_resources)
        LogArchiveProblem("Could not open the graphics archive " + ResourcesPath());
}

void TResArchiver::SaveIndex()
{
    const std::string indexPath = IndexPath();
    const std::string temporaryPath = indexPath + ".tmp";
    std::string problem;
    std::error_code stale;
    // A new file, never one found there: a cache folder copied as links to another's files would
    // otherwise write through a leftover temporary file into the other folder's index. (A folder in
    // its way is no file to write through; it fails the save.)
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(temporaryPath, stale)))
        std::filesystem::remove(temporaryPath, stale);
    try {
        std::ofstream out(temporaryPath, std::ios::binary | std::ios::trunc);
        if (out) {
            WriteIndexArchive(out, m_index);
            out.close();
        }
        if (!out)
            problem = "the file could not be written";
    } catch (const std::exception& error) {
        problem = error.what();
    }
    std::error_code error;
    if (problem.empty()) {
        std::filesystem::rename(temporaryPath, indexPath, error);
        if (error)
            problem = error.message();
    }
    m_indexSaved = problem.empty();
    if (!problem.empty()) {
        std::filesystem::remove(temporaryPath, error);
        LogArchiveProblem("Could not save the graphics cache index " + indexPath + ": " + problem);
    }
}

bool TResArchiver::AddImage(const std::string& name, TMyFIPImage& image)
{
    if (m_index.count(name) != 0)
        throw ParseException("Duplicate Resource handle: " + name);
    if (!image.isValid() || image.getWidth() == 0 || image.getHeight() == 0)
        throw ParseException("Image " + name + " has zero width or height.");
    // A write that fails says why in the log (a full disk, most often): the player's message only
    // names the script and its row.
    const auto refuse = [&](const std::string& reason) {
        LogArchiveProblem("Could not write the picture " + name + " into the graphics archive " + ResourcesPath() +
                          ": " + reason);
        return false;
    };
    if (!m_resources)
        return refuse("the archive is not open");

    m_lastWritten.reset();
    std::vector<unsigned char>& bytes = m_lastWrittenBytes;
    if (!EncodeBmp(image, bytes))
        return refuse("the picture could not be written");
    // The bytes go to the file itself, past the stream's buffer, which then holds nothing: the file's
    // size is where the picture starts.
    std::FILE* stream = m_resources.get();
    errno = 0;
    const std::optional<uint64_t> end = FlushedSize(stream);
    if (!end)
        return refuse(errno != 0 ? std::strerror(errno) : "the archive could not be read");
    if (*end > uint64_t(kLargestOffset) || bytes.size() > uint64_t(kLargestOffset) - *end)
        return refuse("the archive has grown past its largest size");
    const long offset = long(*end);
    const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!platform::WriteAll(::fileno(stream), written)) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "the picture could not be written";
        // Whatever part of the image reached the file must not stay in front of the next one: start
        // over on a file cut back to where it was.
        m_resources.reset();
        std::error_code ignored;
        std::filesystem::resize_file(ResourcesPath(), uintmax_t(offset), ignored);
        OpenResources();
        return refuse(reason);
    }
    const uint32_t checksum = uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));

    m_lastWritten = uint32_t(offset);
    image.SetArchiveOffset(int(offset));
    auto record = std::make_shared<FIPImageDimensions>();
    record->width = image.getWidth();
    record->height = image.getHeight();
    record->pitch = image.getScanWidth();
    record->offset = uint32_t(offset);
    record->bitsPerPixel = uint16_t(image.getBitsPerPixel());
    record->checksum = checksum;
    m_index.emplace(name, std::move(record));
    m_indexSaved = false;
    return true;
}

bool TResArchiver::LoadImage(const std::string& name, TMyFIPImage& image)
{
    const auto entry = m_index.find(name);
    if (entry == m_index.end())
        throw ParseException("Resource not found in Archive: " + name);
    const FIPImageDimensions& record = *entry->second;

    std::FILE* stream = m_resources.get();
    // The image is read whole and decoded from memory: the reader can never run on into the next image
    // or past the file.
    // The image written last is read from the bytes written, which its checksum was taken from.
    const bool writtenLast = m_lastWritten == record.offset;
    std::vector<unsigned char>& bytes = writtenLast ? m_lastWrittenBytes : ImageBuffer();
    const std::optional<uint64_t> resourcesSize = writtenLast ? std::nullopt : FlushedSize(stream);
    FIBITMAP* dib = nullptr;
    if (writtenLast || (resourcesSize && ReadVerifiedBmp(stream, record, *resourcesSize, bytes, !m_verified))) {
        FIMEMORY* memory = FreeImage_OpenMemory(bytes.data(), DWORD(bytes.size()));
        if (memory != nullptr) {
            dib = FreeImage_LoadFromMemory(FIF_BMP, memory, BMP_DEFAULT);
            FreeImage_CloseMemory(memory);
        }
    }
    if (dib != nullptr && (FreeImage_GetWidth(dib) != record.width || FreeImage_GetHeight(dib) != record.height ||
                           FreeImage_GetBPP(dib) != record.bitsPerPixel)) {
        FreeImage_Unload(dib);
        dib = nullptr;
    }
    if (dib == nullptr)
        throw ParseException("Could not load ressource from archive: " + name);

    static_cast<fipImage&>(image) = dib;
    image.RefreshInfo();
    image.SetArchiveOffset(int(record.offset));
    return true;
}

bool TResArchiver::VerifyStoredImages()
{
    m_verified = false;
    std::FILE* stream = m_resources.get();
    const std::optional<uint64_t> resourcesSize = FlushedSize(stream);
    if (!resourcesSize)
        return false;
    // An image stored under two names is read once.
    std::unordered_set<const FIPImageDimensions*> checked;
    for (const auto& [name, record] : m_index) {
        if (!checked.insert(record.get()).second)
            continue;
        if (!ReadVerifiedBmp(stream, *record, *resourcesSize, ImageBuffer())) {
            LogArchiveProblem("The graphics cache " + m_folder + " is damaged: the stored image " + name +
                              " does not match its checksum");
            return false;
        }
    }
    m_verified = true;
    return true;
}

const FIPImageDimensions& TResArchiver::GetDimensions(const std::string& name) const
{
    const auto entry = m_index.find(name);
    if (entry == m_index.end())
        throw ParseException("Cached Dimensions Not found for " + name);
    return *entry->second;
}

std::optional<TArchivedImageInfo> TResArchiver::FindImageInfo(const std::string& name) const
{
    const auto entry = m_index.find(name);
    if (entry == m_index.end())
        return std::nullopt;
    const FIPImageDimensions& record = *entry->second;
    return TArchivedImageInfo{int(record.width), int(record.height), int(record.pitch), int(record.offset),
                              int(record.bitsPerPixel)};
}

void TResArchiver::RenameEntry(const std::string& oldName, const std::string& newName)
{
    const auto entry = m_index.find(oldName);
    if (entry == m_index.end())
        throw ParseException("Resource not found in Archive: " + oldName);
    std::shared_ptr<FIPImageDimensions> record = std::move(entry->second);
    m_index.erase(entry);
    m_index.emplace(newName, std::move(record));
    m_indexSaved = false;
}

bool TResArchiver::HasImage(const std::string& name) const
{
    return m_index.count(name) != 0;
}

std::size_t TResArchiver::GetImageCount() const
{
    return m_index.size();
}

namespace {

uint8_t SelfTestByte(int image, int x, int y, int channel)
{
    return uint8_t(x * 7 + y * 13 + channel * 61 + image * 101);
}

void FillSelfTestImage(TMyFIPImage& image, int index, int size)
{
    image.SetSize(size, size, 32);
    for (int y = 0; y < size; ++y) {
        BYTE* row = image.GetBits() + std::ptrdiff_t(y) * image.GetPitch();
        for (int x = 0; x < size; ++x)
            for (int channel = 0; channel < 4; ++channel)
                row[x * 4 + channel] = SelfTestByte(index, x, y, channel);
    }
}

bool HoldsSelfTestImage(const TMyFIPImage& image, int index, int size)
{
    if (image.GetWidth() != size || image.GetHeight() != size || image.GetBitsPerPixel() != 32)
        return false;
    for (int y = 0; y < size; ++y) {
        const BYTE* row = image.GetBits() + std::ptrdiff_t(y) * image.GetPitch();
        for (int x = 0; x < size; ++x)
            for (int channel = 0; channel < 4; ++channel)
                if (row[x * 4 + channel] != SelfTestByte(index, x, y, channel))
                    return false;
    }
    return true;
}

} // namespace

void TResArchiver::RunSelfTest(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove(folder + "Resources", ignored);
    std::filesystem::remove(folder + "Index", ignored);

    const std::array<std::string, 3> names = {"image1", "image2", "image3"};
    const std::array<int, 3> sizes = {10, 20, 30};
    std::array<TMyFIPImage, 3> images;
    {
        TResArchiver archive(folder);
        archive.Open();
        for (std::size_t i = 0; i < images.size(); ++i) {
            FillSelfTestImage(images[i], int(i), sizes[i]);
            if (!archive.AddImage(names[i], images[i]))
                throw TGeneralException("The graphics archive self-test could not store " + names[i]);
            if (i == 1) {
                archive.LoadImage(names[i], images[i]);
                if (!HoldsSelfTestImage(images[i], int(i), sizes[i]))
                    throw TGeneralException("The graphics archive self-test read back a wrong " + names[i]);
            }
        }
        for (TMyFIPImage& image : images)
            image.Rescale(1, 1, FILTER_BOX);
    }

    TResArchiver archive(folder);
    if (!archive.Open())
        throw TGeneralException("The graphics archive self-test could not reopen its archive in " + folder);
    for (std::size_t i = 0; i < images.size(); ++i) {
        archive.LoadImage(names[i], images[i]);
        if (!HoldsSelfTestImage(images[i], int(i), sizes[i]))
            throw TGeneralException("The graphics archive self-test read back a wrong " + names[i]);
    }
}

} // namespace GFX
