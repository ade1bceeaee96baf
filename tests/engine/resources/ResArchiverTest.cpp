/*
 * Exercises the graphics archive on real files in temporary folders: "Resources" holds BMP files
 * one after the other, and "Indexv2" maps names to their offsets and dimensions. Open returns true
 * when it could take over an existing index and false when it starts with an empty archive. An
 * archiver writes a changed index when it is destroyed, so many tests put it in a block of its own
 * and check the result with a second archiver afterwards. Damage is done to the files directly,
 * and faults that raise nothing are looked up in the main log.
 */
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResArchiveContainer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/MyFIPImage.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TempFolder.h"

using GFX::TMyFIPImage;
using GFX::TResArchiveContainer;
using GFX::TResArchiver;

namespace {

namespace fs = std::filesystem;

// An image whose every byte depends on its position and the seed, so a misplaced row or image shows.
void FillImage(TMyFIPImage& image, int width, int height, int depth, int seed)
{
    // The size comes first, since it settles the pitch and the memory that the loop writes to.
    image.SetSize(width, height, depth);
    for (int y = 0; y < height; ++y) {
        BYTE* row = image.GetBits() + y * image.GetPitch();
        // The loop runs over the whole pitch, so padding is filled as well. Values wrap at 256;
        // with seed 1, the byte at x 2, y 1 is 6 + 17 + 41 = 64.
        for (int x = 0; x < image.GetPitch(); ++x)
            row[x] = BYTE(x * 3 + y * 17 + seed * 41);
    }
}

// The pixel bytes of every row (the padding at a row's end is not part of the picture).
std::string PixelBytes(const TMyFIPImage& image)
{
    std::string bytes;
    // Bits are rounded up to whole bytes: 6 pixels of 24 bits are 18 bytes, while the row itself
    // takes 20 because FreeImage aligns rows to 4 bytes.
    const int rowBytes = (image.GetWidth() * image.GetBitsPerPixel() + 7) / 8;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const BYTE* row = image.GetBits() + y * image.GetPitch();
        bytes.append(reinterpret_cast<const char*>(row), std::size_t(rowBytes));
    }
    return bytes;
}

// A limit on the size of the files this process writes, as long as it lives; writing past it fails
// (instead of ending the process).
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops, because SIGXFSZ would otherwise end the
    // process at the first write past it; ignored, the write fails with EFBIG.
    explicit FileSizeLimit(rlim_t bytes) : m_oldSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the old limit is back before the signal regains its old handling.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy's destructor would lift the limit while the first object still counts on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int);
};

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // the next one can read it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The message of the ParseException the action raises, or a marker when it raises none.
std::string ParseMessageOf(const std::function<void()>& action)
{
    // Exceptions of other types pass through and fail the calling test.
    try {
        action();
    } catch (const ParseException& error) {
        return error.GetMessage();
    }
    return "<no ParseException>";
}

// The bytes contain zeros, so the length has to come from sizeof, less one for the literal's
// closing zero; strlen would stop early.
const char kForeignPointerClassIndex[] =
    "\x16\x00\x00\x00\x00\x00\x00\x00serialization::archive\x12\x00\x04\x08\x04\x08\x01\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x7e\x00\x00\x06\x00\x00\x00"
    "\x00\x00\x00\x00image1\x00\x01\x00\x00\x00\x04\x04\x00\x02\x00\x00\x00\x1e\x00\x00\x00\x1e\x00\x00\x00\x78\x00"
    "\x00\x00\x3c\x08\x00\x00\x20\x00";

class ResArchiverTest : public ::testing::Test
{
protected:
    const std::string& Folder() const { return m_folder.Path(); }
    // The folder's path already ends in a separator, so names are simply appended.
    std::string PathOf(const std::string& name) const { return Folder() + name; }

    // An archive in the folder with two 32-bit images, "first" (8 × 6) and "second" (5 × 9), saved
    // and closed.
    void StoreTwoImages()
    {
        // The index reaches the disk when this archiver goes at the end of the function. The
        // folder must not hold a usable archive beforehand, or Open would return true. A failed
        // ASSERT leaves only this helper, not the test that called it.
        TResArchiver archive(Folder());
        ASSERT_FALSE(archive.Open());
        TMyFIPImage first;
        TMyFIPImage second;
        FillImage(first, 8, 6, 32, 1);
        FillImage(second, 5, 9, 32, 2);
        ASSERT_TRUE(archive.AddImage("first", first));
        ASSERT_TRUE(archive.AddImage("second", second));
    }

    testsupport::TempFolder m_folder{"archive"};
};

// A main log in its own folder, for the faults that are only logged.
class LoggedResArchiverTest : public ResArchiverTest
{
protected:
    std::string LogText()
    {
        // The file is read through a separate stream, so lines still buffered in the log would be
        // missed without the flush.
        m_log->Flush();
        return testsupport::ReadWholeFile(m_logFolder.Path() + "mainlog.txt");
    }

    static int Occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Declared before the log, which takes its path from here; the folder is also destroyed after
    // the log that writes into it.
    testsupport::TempFolder m_logFolder{"archive-log"};
    std::unique_ptr<TMainLogFile> m_log = std::make_unique<TMainLogFile>(m_logFolder.Path());
};

TEST_F(ResArchiverTest, ImagesReadBackUnchangedInASecondArchiver)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        int depth;
    };
    // Widths are odd or uneven so that rows get padding at some depths: 11 pixels of 8 bits need
    // 11 of 12 bytes, 9 of 16 bits need 18 of 20. A reader that mixes up pitch and row length
    // shows here.
    const Case cases[] = {
        {"colour32", 13, 7, 32},
        {"alpha8", 11, 5, 8},
        {"colour24", 6, 3, 24},
        {"colour16", 9, 4, 16},
    };
    {
        TResArchiver archive(Folder());
        EXPECT_FALSE(archive.Open());
        for (const Case& c : cases) {
            TMyFIPImage image;
            FillImage(image, c.width, c.height, c.depth, c.width);
            ASSERT_TRUE(archive.AddImage(c.name, image)) << c.name;
        }
    }
    // The index is saved by way of this temporary file, which must not be left behind.
    EXPECT_FALSE(fs::exists(PathOf("Indexv2.tmp")));

    TResArchiver reopened(Folder());
    ASSERT_TRUE(reopened.Open());
    EXPECT_EQ(reopened.GetImageCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMyFIPImage expected;
        FillImage(expected, c.width, c.height, c.depth, c.width);
        const GFX::FIPImageDimensions& dimensions = reopened.GetDimensions(c.name);
        EXPECT_EQ(dimensions.width, uint32_t(c.width));
        EXPECT_EQ(dimensions.height, uint32_t(c.height));
        EXPECT_EQ(dimensions.pitch, uint32_t(expected.GetPitch()));
        EXPECT_EQ(dimensions.bitsPerPixel, uint16_t(c.depth));

        TMyFIPImage loaded;
        EXPECT_TRUE(reopened.LoadImage(c.name, loaded));
        EXPECT_EQ(loaded.GetWidth(), c.width);
        EXPECT_EQ(loaded.GetHeight(), c.height);
        EXPECT_EQ(loaded.GetBitsPerPixel(), c.depth);
        // A loaded image remembers where in the archive it lies.
        EXPECT_EQ(loaded.GetArchiveOffset(), int(dimensions.offset));
        EXPECT_EQ(PixelBytes(loaded), PixelBytes(expected));
    }
}

TEST_F(ResArchiverTest, TwoImagesKeepTheirOwnOffsetsAfterARestart)
{
    StoreTwoImages();
    TResArchiver archive(Folder());
    ASSERT_TRUE(archive.Open());

    const auto first = archive.FindImageInfo("first");
    const auto second = archive.FindImageInfo("second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->offset, 0);
    // Each entry is a complete BMP file: the second starts where the first one's file ends.
    const std::string resources = testsupport::ReadWholeFile(PathOf("Resources"));
    // Guards the read of the length below; 14 bytes is the size of a BMP file header.
    ASSERT_GT(resources.size(), 14u);
    uint32_t firstLength = 0;
    // A BMP file states its own length in the four bytes after "BM". For 8 × 6 pixels of 32 bits
    // that is 54 + 192 = 246, the offset expected for the second image.
    std::memcpy(&firstLength, resources.data() + 2, sizeof firstLength);
    EXPECT_EQ(second->offset, int(firstLength));
    EXPECT_EQ(resources.substr(std::size_t(second->offset), 2), "BM");

    // The order second, first, second makes the reader go back and forth, so a load that relied on
    // where the last one stopped would fail.
    for (const auto& [name, width, height, seed] :
         {std::tuple{"second", 5, 9, 2}, std::tuple{"first", 8, 6, 1}, std::tuple{"second", 5, 9, 2}}) {
        TMyFIPImage expected;
        FillImage(expected, width, height, 32, seed);
        TMyFIPImage loaded;
        archive.LoadImage(name, loaded);
        EXPECT_EQ(PixelBytes(loaded), PixelBytes(expected)) << name;
    }
}

TEST_F(ResArchiverTest, NamesAndImagesItCannotTakeRaiseParseExceptions)
{
    TResArchiver archive(Folder());
    archive.Open();
    TMyFIPImage image;
    FillImage(image, 4, 4, 32, 0);
    ASSERT_TRUE(archive.AddImage("known", image));

    struct Case
    {
        const char* what;
        std::function<void()> action;
        std::string message;
    };
    // The actions work on the one archive by reference. None of them may change it, which the
    // count of 1 after the loop confirms.
    const Case cases[] = {
        {"duplicate", [&] { archive.AddImage("known", image); }, "Duplicate Resource handle: known"},
        {"empty image",
         [&] {
             TMyFIPImage empty;
             archive.AddImage("empty", empty);
         },
         "Image empty has zero width or height."},
        {"load unknown",
         [&] {
             TMyFIPImage target;
             archive.LoadImage("missing", target);
         },
         "Resource not found in Archive: missing"},
        {"dimensions of unknown", [&] { archive.GetDimensions("missing"); }, "Cached Dimensions Not found for missing"},
        {"rename unknown", [&] { archive.RenameEntry("missing", "other"); }, "Resource not found in Archive: missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMessageOf(c.action), c.message) << c.what;
    EXPECT_EQ(archive.GetImageCount(), 1u);
    EXPECT_FALSE(archive.FindImageInfo("missing").has_value());
}

TEST_F(ResArchiverTest, RenamingMovesTheEntryButNeverOverwritesAnother)
{
    StoreTwoImages();
    TResArchiver archive(Folder());
    ASSERT_TRUE(archive.Open());
    // Kept as a copy, since after the renaming the offset is what tells which of the two entries
    // survived.
    const uint32_t secondOffset = archive.GetDimensions("second").offset;

    // When the new name is taken, the entry under the old name is dropped and the one already
    // there stays.
    archive.RenameEntry("first", "second");
    EXPECT_FALSE(archive.HasImage("first"));
    EXPECT_EQ(archive.GetDimensions("second").offset, secondOffset);
    EXPECT_EQ(archive.GetImageCount(), 1u);

    archive.RenameEntry("second", "renamed");
    EXPECT_FALSE(archive.HasImage("second"));
    EXPECT_EQ(archive.GetDimensions("renamed").offset, secondOffset);
}

// Every index that cannot be trusted leaves an empty archive: "Resources" emptied, no "Indexv2".
TEST_F(ResArchiverTest, OpenResetsTheArchiveWhenItsFilesAreMissingOrDamaged)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& folder)> damage;
    };
    const auto editIndex = [](const std::string& folder, const std::function<void(std::string&)>& edit) {
        std::string bytes = testsupport::ReadWholeFile(folder + "Indexv2");
        edit(bytes);
        WriteFile(folder + "Indexv2", bytes);
    };
    const Case cases[] = {
        {"no Resources", [](const std::string& folder) { fs::remove(folder + "Resources"); }},
        {"no Indexv2", [](const std::string& folder) { fs::remove(folder + "Indexv2"); }},
        {"empty Indexv2", [](const std::string& folder) { WriteFile(folder + "Indexv2", ""); }},
        {"garbage Indexv2", [](const std::string& folder) { WriteFile(folder + "Indexv2", std::string(200, '\x5a')); }},
        {"truncated Indexv2",
         [&](const std::string& folder) { editIndex(folder, [](std::string& b) { b.resize(b.size() / 2); }); }},
        {"Indexv2 of a newer Boost",
         // The byte after the signature is the library version that wrote the archive.
         [&](const std::string& folder) {
             // Strings are stored behind an 8-byte length, so the version byte stands at 8 + 22 =
             // 30.
             editIndex(folder, [](std::string& b) { b[8 + std::strlen("serialization::archive")] = char(200); });
         }},
        {"name length beyond the file",
         // A damaged length must be refused before anything is allocated for it.
         [&](const std::string& folder) {
             editIndex(folder, [](std::string& b) {
                 // The 8 bytes in front of the name's characters are its length; they are set to 2
                 // to the power of 40.
                 const auto at = b.find("first");
                 const uint64_t huge = uint64_t(1) << 40;
                 std::memcpy(b.data() + at - sizeof huge, &huge, sizeof huge);
             });
         }},
        {"index itself marked as tracked",
         // Signature, library version and its zero byte, four type sizes, the int 1: then the first
         // class's tracking flag. A reader that followed it would track the index like a record.
         [&](const std::string& folder) {
             editIndex(folder, [](std::string& b) { b[8 + std::strlen("serialization::archive") + 10] = 1; });
         }},
        {"record pointer naming a class that is not read through pointers",
         // Found by fuzzing: Boost's own reader dereferences a null serializer on it.
         [](const std::string& folder) {
             WriteFile(folder + "Indexv2",
                       std::string(kForeignPointerClassIndex, sizeof kForeignPointerClassIndex - 1));
         }},
        {"entry beyond the end of Resources",
         [](const std::string& folder) { fs::resize_file(folder + "Resources", 100); }},
        {"Resources cut short by fewer bytes than an image header",
         [](const std::string& folder) {
             // The second image still starts inside the file and only its end is gone, so a check
             // of offsets alone would let this pass.
             fs::resize_file(folder + "Resources", fs::file_size(folder + "Resources") - 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends with a usable archive in the folder, and StoreTwoImages asserts that it
        // finds none.
        fs::remove(PathOf("Indexv2"));
        fs::remove(PathOf("Resources"));
        StoreTwoImages();
        c.damage(Folder());

        TResArchiver archive(Folder());
        EXPECT_FALSE(archive.Open());
        EXPECT_EQ(archive.GetImageCount(), 0u);
        // Checked while the archiver is still alive, because its destructor will write a new
        // index.
        EXPECT_FALSE(fs::exists(PathOf("Indexv2")));
        ASSERT_TRUE(fs::exists(PathOf("Resources")));
        EXPECT_EQ(fs::file_size(PathOf("Resources")), 0u);

        // The reset archive is usable at once.
        TMyFIPImage image;
        FillImage(image, 3, 3, 32, 7);
        // The name was in the damaged index too; an entry left over from it would raise a
        // duplicate here.
        EXPECT_TRUE(archive.AddImage("first", image));
        EXPECT_EQ(archive.GetDimensions("first").offset, 0u);
    }
}

TEST_F(ResArchiverTest, AResetLeavesAnotherFolderLinkedToItsFilesWhole)
{
    StoreTwoImages();
    testsupport::TempFolder linked{"archive-linked"};
    // Hard links give both folders the same files, not copies. Emptying "Resources" in place would
    // empty it for the linked folder as well, so the reset has to put a new file in its place.
    for (const char* file : {"Indexv2", "Resources"})
        fs::create_hard_link(PathOf(file), linked.Path() + file);
    const std::string storedBytes = testsupport::ReadWholeFile(linked.Path() + "Resources");

    // Removes the name in this folder only; the linked folder keeps its index.
    fs::remove(PathOf("Indexv2"));
    {
        TResArchiver archive(Folder());
        EXPECT_FALSE(archive.Open());
        TMyFIPImage image;
        FillImage(image, 3, 3, 32, 7);
        EXPECT_TRUE(archive.AddImage("first", image));
    }

    EXPECT_EQ(testsupport::ReadWholeFile(linked.Path() + "Resources"), storedBytes);
    TResArchiver archive(linked.Path());
    ASSERT_TRUE(archive.Open());
    EXPECT_TRUE(archive.VerifyStoredImages());
    TMyFIPImage second;
    EXPECT_TRUE(archive.LoadImage("second", second));
    TMyFIPImage expected;
    FillImage(expected, 5, 9, 32, 2);
    EXPECT_EQ(PixelBytes(second), PixelBytes(expected));
}

TEST_F(ResArchiverTest, StoredBytesThatNoLongerReadAsTheImageRaiseAndChangeNothing)
{
    struct Case
    {
        const char* what;
        bool reopen;
        std::function<void(const std::string& resources, uint32_t secondOffset)> damage;
    };
    // The two cuts are tried on an archiver that is already open, since a fresh Open would notice
    // the short file and reset the archive. The other damages keep the file's size, so Open still
    // accepts it and the fault has to come out in LoadImage.
    const Case cases[] = {
        {"file cut inside the image while open", false,
         [](const std::string& resources, uint32_t offset) { fs::resize_file(resources, offset + 60); }},
        {"file cut at the image's start while open", false,
         [](const std::string& resources, uint32_t offset) { fs::resize_file(resources, offset); }},
        {"header overwritten", true,
         [](const std::string& resources, uint32_t offset) {
             std::string bytes = testsupport::ReadWholeFile(resources);
             std::memset(bytes.data() + offset, 0x77, 54);
             WriteFile(resources, bytes);
         }},
        {"file length in the header beyond the file", true,
         [](const std::string& resources, uint32_t offset) {
             std::string bytes = testsupport::ReadWholeFile(resources);
             const uint32_t length = 0x7fffffff;
             std::memcpy(bytes.data() + offset + 2, &length, sizeof length);
             WriteFile(resources, bytes);
         }},
        {"one pixel byte changed", true,
         [](const std::string& resources, uint32_t offset) {
             std::string bytes = testsupport::ReadWholeFile(resources);
             // Flips one bit behind the 54 header bytes. The result is still a valid BMP of the
             // right size, so only a check of the content can find it.
             bytes[offset + 54 + 7] = char(bytes[offset + 54 + 7] ^ 1);
             WriteFile(resources, bytes);
         }},
        {"another image's header", true,
         [](const std::string& resources, uint32_t offset) {
             std::string bytes = testsupport::ReadWholeFile(resources);
             // A well-formed header, but it speaks of 8 × 6 pixels where the index has 5 × 9.
             std::memcpy(bytes.data() + offset, bytes.data(), 54);
             WriteFile(resources, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(PathOf("Indexv2"));
        fs::remove(PathOf("Resources"));
        StoreTwoImages();
        TResArchiver archive(Folder());
        ASSERT_TRUE(archive.Open());
        // The offset is taken from the open archiver, whose index was loaded before the damage.
        c.damage(PathOf("Resources"), archive.GetDimensions("second").offset);
        std::unique_ptr<TResArchiver> reopened;
        if (c.reopen) {
            reopened = std::make_unique<TResArchiver>(Folder());
            ASSERT_TRUE(reopened->Open());
        }
        TResArchiver& reader = c.reopen ? *reopened : archive;

        TMyFIPImage image;
        // The target gets a size and content of its own, so a load that fails half-way and leaves
        // traces in it would show.
        FillImage(image, 2, 2, 8, 3);
        const std::string before = PixelBytes(image);
        EXPECT_EQ(ParseMessageOf([&] { reader.LoadImage("second", image); }),
                  "Could not load ressource from archive: second");
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(PixelBytes(image), before);
        // The image in front of the damage still reads.
        EXPECT_NO_THROW(reader.LoadImage("first", image));
        EXPECT_EQ(image.GetWidth(), 8);
    }
}

TEST_F(ResArchiverTest, SelfTestRunsCleanAgainAndAgain)
{
    EXPECT_NO_THROW(TResArchiver::RunSelfTest(Folder()));
    // The second run meets the files of the first in the same folder and must cope with them.
    EXPECT_NO_THROW(TResArchiver::RunSelfTest(Folder()));
    TResArchiver archive(Folder());
    EXPECT_TRUE(archive.Open());
    EXPECT_EQ(archive.GetImageCount(), 3u);
}

TEST_F(ResArchiverTest, AnArchiverThatNeverOpenedLeavesTheIndexAlone)
{
    StoreTwoImages();
    {
        // Its own index is empty; writing that on destruction would lose both stored images.
        TResArchiver unopened(Folder());
    }
    TResArchiver archive(Folder());
    EXPECT_TRUE(archive.Open());
    EXPECT_EQ(archive.GetImageCount(), 2u);
}

// The index is written again only when it changed: an archiver that only read leaves the very file it
// loaded (no new copy of it), one that added or renamed an image writes it anew when it goes.
TEST_F(ResArchiverTest, TheIndexIsWrittenAgainOnlyWhenItChanged)
{
    StoreTwoImages();
    // A save puts a new file in place of the old one, and both exist side by side for a moment, so
    // a changed inode number proves a write. Comparing contents would miss a rewrite with equal
    // bytes.
    const auto indexFile = [this] {
        struct stat status
        {
        };
        EXPECT_EQ(::stat(PathOf("Indexv2").c_str(), &status), 0);
        return status.st_ino;
    };
    struct Case
    {
        const char* what;
        std::function<void(TResArchiver&)> use;
        bool written;
        const char* afterwards;
    };
    // The cases work on the same folder in turn, and "afterwards" names an entry that must be
    // found by a new archiver.
    const Case cases[] = {
        {"images only read",
         [](TResArchiver& archive) {
             TMyFIPImage image;
             archive.LoadImage("first", image);
             archive.VerifyStoredImages();
         },
         false, "second"},
        {"an image added",
         [](TResArchiver& archive) {
             TMyFIPImage image;
             FillImage(image, 3, 3, 32, 4);
             ASSERT_TRUE(archive.AddImage("added", image));
         },
         true, "added"},
        {"an entry renamed", [](TResArchiver& archive) { archive.RenameEntry("first", "renamed"); }, true, "renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = indexFile();
        {
            TResArchiver archive(Folder());
            ASSERT_TRUE(archive.Open());
            c.use(archive);
        }
        // Compared after the block, because the index is written when the archiver goes.
        EXPECT_EQ(indexFile() != before, c.written);
        TResArchiver reopened(Folder());
        ASSERT_TRUE(reopened.Open());
        EXPECT_TRUE(reopened.HasImage(c.afterwards));
    }
}

TEST_F(ResArchiverTest, ContainerKeepsTheFirstArchiveOfANameAndSavesEveryIndexWhenItGoes)
{
    testsupport::TempFolder otherFolder("archive-other");
    {
        TResArchiveContainer container;
        EXPECT_EQ(TResArchiveContainer::GetSingleton(), &container);
        EXPECT_EQ(container.GetArchive("a.krc"), nullptr);

        auto first = std::make_shared<TResArchiver>(Folder());
        first->Open();
        container.AddArchive("a.krc", first);
        // The name is taken, so this second archiver is not kept.
        container.AddArchive("a.krc", std::make_shared<TResArchiver>(otherFolder.Path()));
        EXPECT_EQ(container.GetArchive("a.krc"), first);

        TMyFIPImage image;
        FillImage(image, 4, 3, 32, 5);
        ASSERT_TRUE(first->AddImage("kept", image));
        // Gives up the test's own share, so that the archiver does not outlive the container and
        // its index is on disk for the check below.
        first.reset();

        auto removed = std::make_shared<TResArchiver>(otherFolder.Path());
        container.AddArchive("b.krc", removed);
        // Removing hands the archive back to the caller; a second try finds nothing and returns
        // null.
        EXPECT_EQ(container.RemoveArchive("b.krc"), removed);
        EXPECT_EQ(container.GetArchive("b.krc"), nullptr);
        EXPECT_EQ(container.RemoveArchive("b.krc"), nullptr);
    }
    EXPECT_EQ(TResArchiveContainer::GetSingleton(), nullptr);

    TResArchiver archive(Folder());
    ASSERT_TRUE(archive.Open());
    EXPECT_TRUE(archive.HasImage("kept"));
}

TEST_F(LoggedResArchiverTest, AFailedIndexSaveIsLoggedAndTheArchiveStaysUsable)
{
    {
        TResArchiver archive(Folder());
        archive.Open();
        // A directory of this name keeps the temporary file from being created, so the save fails.
        fs::create_directory(PathOf("Indexv2.tmp"));
        archive.SaveIndex();
        EXPECT_EQ(Occurrences(LogText(), "Could not save the graphics cache index " + PathOf("Indexv2")), 1);

        // The way is cleared before the archiver goes, so its last save succeeds and the image
        // added now is found again.
        fs::remove(PathOf("Indexv2.tmp"));
        TMyFIPImage image;
        FillImage(image, 2, 2, 32, 1);
        EXPECT_TRUE(archive.AddImage("later", image));
    }
    TResArchiver reopened(Folder());
    EXPECT_TRUE(reopened.Open());
    EXPECT_TRUE(reopened.HasImage("later"));
}

TEST_F(LoggedResArchiverTest, AVanishedCacheFolderIsLoggedWhenTheArchiveGoes)
{
    testsupport::TempFolder parent("archive-parent");
    const std::string folder = parent.Path() + "cache/";
    fs::create_directory(folder);
    {
        TResArchiver archive(folder);
        archive.Open();
        // The open archiver still has its new index to save, although no image was added. Its
        // destructor can only log the failure, since an exception leaving it would end the
        // program.
        fs::remove_all(folder);
    }
    EXPECT_EQ(Occurrences(LogText(), "Could not save the graphics cache index " + folder + "Indexv2"), 1);
}

// A file-size limit of nothing stands in for a full disk: the write is refused and nothing is indexed.
TEST_F(ResArchiverTest, AnImageThatCannotBeWrittenIsNotIndexed)
{
    TResArchiver archive(Folder());
    archive.Open();
    TMyFIPImage image;
    FillImage(image, 3, 2, 32, 4);
    {
        // A named object, because a temporary would lift the limit at the end of the statement.
        // The block ends before the archiver goes, so the limit does not touch its index save.
        const FileSizeLimit nothing(0);
        EXPECT_FALSE(archive.AddImage("lost", image));
    }
    EXPECT_FALSE(archive.HasImage("lost"));
    // -1 marks an image that has no place in an archive.
    EXPECT_EQ(image.GetArchiveOffset(), -1);
}

// A picture larger than a file may grow under the process's limit stands in for a full disk: it is
// refused, and the log (well under the limit) says which picture and why.
TEST_F(LoggedResArchiverTest, AFailedWriteIsLoggedWithItsReason)
{
    TResArchiver archive(Folder());
    archive.Open();
    TMyFIPImage image;
    FillImage(image, 200, 200, 32, 4);
    {
        // The picture needs 200 × 200 × 4 = 160000 bytes of pixels against a limit of 65536.
        const FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(archive.AddImage("lost", image));
    }
    EXPECT_FALSE(archive.HasImage("lost"));
    // The reason is the system's text for EFBIG, the error that a write beyond the limit sets.
    EXPECT_EQ(Occurrences(LogText(), "Could not write the picture lost into the graphics archive " +
                                         PathOf("Resources") + ": " + std::strerror(EFBIG)),
              1)
        << LogText();
}

// The descriptor under the stream is closed behind its back, so the archive's own close fails: that is
// logged once, and the stream is never closed a second time.
TEST_F(LoggedResArchiverTest, AFailedCloseIsLoggedOnceAndNeverRetried)
{
    {
        TResArchiver archive(Folder());
        archive.Open();
        // The links under /proc/self/fd show resolved paths, so the path has to be resolved too
        // before the two can be equal.
        const fs::path resources = fs::canonical(PathOf("Resources"));
        int descriptor = -1;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            // With an error code, a link that cannot be read gives an empty path instead of an
            // exception and is passed over.
            std::error_code error;
            if (fs::read_symlink(entry.path(), error) == resources)
                descriptor = std::stoi(entry.path().filename().string());
        }
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::close(descriptor), 0);
    }
    // A descriptor number is free for reuse once closed, so a repeated close could hit a different
    // file.
    EXPECT_EQ(Occurrences(LogText(), "Could not close the graphics archive " + PathOf("Resources")), 1);
}

} // namespace

TEST_F(LoggedResArchiverTest, VerifyingFindsAChangedPixelByteAndLogsIt)
{
    StoreTwoImages();
    {
        TResArchiver archive(Folder());
        ASSERT_TRUE(archive.Open());
        // The untouched archive has to pass first, so that the failure below comes from the
        // changed byte alone.
        EXPECT_TRUE(archive.VerifyStoredImages());
    }
    std::string bytes = testsupport::ReadWholeFile(PathOf("Resources"));
    TResArchiver reader(Folder());
    ASSERT_TRUE(reader.Open());
    const uint32_t offset = reader.GetDimensions("second").offset;
    // Byte 60 of the entry lies 6 bytes into the pixels, behind the 54 bytes of header.
    bytes[offset + 60] = char(bytes[offset + 60] ^ 0x10);
    // The file is rewritten in place after the reader opened it, so verifying has to look at the
    // bytes on disk now.
    WriteFile(PathOf("Resources"), bytes);
    EXPECT_FALSE(reader.VerifyStoredImages());
    EXPECT_EQ(Occurrences(LogText(), "the stored image second does not match its checksum"), 1);
}
