/*
 * Writes archives with CrashReportZip into an already open file and reads them back to compare
 * entry names, order and contents. AddFile opens and checks each file at once, and Finish produces
 * the archive, after which the object accepts nothing more. Errors are reported as
 * CrashReportZip::Error, also for an archive with no entries. ZipOutput supplies the open file and
 * is declared before the zip in each test, so the descriptor stays open for as long as the zip
 * exists.
 */
#include "crashreport/CrashReportZip.h"

#include "tests/crashreport/support/TestFolder.h"
#include "tests/crashreport/support/ZipContents.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace crashreport;

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;

// The file an archive is written into, with what it held before (the archive replaces it whole).
class ZipOutput
{
public:
    // The 300000 old bytes are more than the archives made here need, so a file that was
    // overwritten but not shortened would keep a tail of them.
    explicit ZipOutput(const TestFolder& folder)
        : path_(folder.Write("out.zip", std::string(300000, 'z'))), file_(::open(path_.c_str(), O_RDWR | O_CLOEXEC))
    {
    }
    ~ZipOutput() { ::close(file_); }
    // A copy would close the same descriptor a second time, and by then the number may belong to
    // another file.
    ZipOutput(const ZipOutput&) = delete;
    ZipOutput& operator=(const ZipOutput&) = delete;

    int Descriptor() const { return file_; }
    std::string Bytes() const { return ReadWholeFile(path_); }

private:
    // Has to stay before file_, which is opened from this path in the initializer list.
    std::filesystem::path path_;
    int file_;
};

TEST(CrashReportZip, PacksTheFilesInOrderUnderTheirEntryNames)
{
    const TestFolder folder;
    // The literal is split because the "d" of "dump" is a hex digit and would be read as part of
    // \x7f. The length 8 keeps the leading zero byte.
    const std::string binary("\x00\x01\xff\x7f"
                             "dump",
                             8);
    const ZipOutput output(folder);
    CrashReportZip zip(output.Descriptor());
    zip.AddFile("crashlog.txt", folder.Write("report.txt", "a\nb\nc\n"));
    zip.AddFile("crashdump.dmp", folder.Write("crash dump.dmp", binary));
    zip.AddFile("UserDescription.txt", folder.Write("userdescription.txt", "crash report submitted by Ann"));
    zip.AddFile("mainlog.txt", folder.Write("log.txt", std::string(100000, 'x')));
    const Entries expected = {{"crashlog.txt", "a\nb\nc\n"},
                              {"crashdump.dmp", binary},
                              {"UserDescription.txt", "crash report submitted by Ann"},
                              {"mainlog.txt", std::string(100000, 'x')}};
    // The archive is complete only after this, so its bytes are read afterwards.
    zip.Finish();
    EXPECT_EQ(ReadZipEntries(output.Bytes()), expected);
}

TEST(CrashReportZip, AFileThatCannotBeReadIsAnError)
{
    const TestFolder folder;
    const ZipOutput output(folder);
    CrashReportZip zip(output.Descriptor());
    // The three failures differ: no such file, a folder, and a device that can be opened but is
    // not a regular file.
    EXPECT_THROW(zip.AddFile("crashdump.dmp", folder.Path() / "missing.dmp"), CrashReportZip::Error);
    EXPECT_THROW(zip.AddFile("crashdump.dmp", folder.MakeFolder("a folder")), CrashReportZip::Error);
    EXPECT_THROW(zip.AddFile("crashdump.dmp", "/dev/null"), CrashReportZip::Error);
    // Nothing was added: libzip would write no archive at all, which must not pass for one.
    EXPECT_THROW(zip.Finish(), CrashReportZip::Error);
}

TEST(CrashReportZip, AFileThatVanishesAfterAddingStillGetsPacked)
{
    const TestFolder folder;
    const auto dump = folder.Write("crashdump.dmp", "dump");
    const ZipOutput output(folder);
    CrashReportZip zip(output.Descriptor());
    zip.AddFile("crashdump.dmp", dump);
    // The file was opened when added; what was checked is what is packed.
    std::filesystem::remove(dump);
    // Writes a new file under the old name. Had the zip kept the path and opened it again in
    // Finish, "replaced" would be packed.
    folder.Write("crashdump.dmp", "replaced");
    const Entries expected = {{"crashdump.dmp", "dump"}};
    zip.Finish();
    EXPECT_EQ(ReadZipEntries(output.Bytes()), expected);
}

TEST(CrashReportZip, CannotBeFinishedTwice)
{
    const TestFolder folder;
    const ZipOutput output(folder);
    CrashReportZip zip(output.Descriptor());
    zip.AddFile("mainlog.txt", folder.Write("log.txt", "log"));
    zip.Finish();
    EXPECT_EQ(ReadZipEntries(output.Bytes()).size(), 1u);
    EXPECT_THROW(zip.Finish(), CrashReportZip::Error);
    // log.txt still exists and could be read, so the error comes from the finished state and not
    // from the file.
    EXPECT_THROW(zip.AddFile("mainlog.txt", folder.Path() / "log.txt"), CrashReportZip::Error);
}
} // namespace
